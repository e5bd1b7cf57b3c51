// Line icons of the bars: 14 by 14, stroked 1.5 px in the text colour, never filled.
import type { ReactNode } from 'react';

function Icon({ children }: { children: ReactNode }) {
  return (
    <svg
      width="14"
      height="14"
      viewBox="0 0 14 14"
      fill="none"
      stroke="currentColor"
      strokeWidth="1.5"
      strokeLinecap="round"
      strokeLinejoin="round"
      aria-hidden="true"
    >
      {children}
    </svg>
  );
}

export const OutlineIcon = () => (
  <Icon>
    <path d="M2 3.5h10M2 7h10M2 10.5h10" />
  </Icon>
);

export const UndoIcon = () => (
  <Icon>
    <path d="M4.5 2.5 2 5l2.5 2.5" />
    <path d="M2 5h6.5a3.5 3.5 0 0 1 0 7H6" />
  </Icon>
);

export const RedoIcon = () => (
  <Icon>
    <path d="M9.5 2.5 12 5 9.5 7.5" />
    <path d="M12 5H5.5a3.5 3.5 0 0 0 0 7H8" />
  </Icon>
);

export const SunIcon = () => (
  <Icon>
    <circle cx="7" cy="7" r="2.5" />
    <path d="M7 1v1.5M7 11.5V13M1 7h1.5M11.5 7H13M2.8 2.8l1 1M10.2 10.2l1 1M2.8 11.2l1-1M10.2 3.8l1-1" />
  </Icon>
);

export const HistoryIcon = () => (
  <Icon>
    <path d="M2 7a5 5 0 1 0 1.5-3.6" />
    <path d="M2 1.5v2.5h2.5" />
    <path d="M7 4.5V7l1.8 1.2" />
  </Icon>
);

export const StarIcon = () => (
  <Icon>
    <path d="M7 1.5 8.6 5l3.9.4-2.9 2.6.8 3.8L7 9.9l-3.4 1.9.8-3.8-2.9-2.6L5.4 5z" />
  </Icon>
);

// A toothed wheel, so it never reads as the theme's sun.
export const SettingsIcon = () => (
  <Icon>
    <circle cx="7" cy="7" r="1.8" />
    <path d="M11.2 5.7 12.9 6.0 12.9 8.0 11.2 8.3 10.9 9.1 11.9 10.5 10.5 11.9 9.1 10.9 8.3 11.2 8.0 12.9 6.0 12.9 5.7 11.2 4.9 10.9 3.5 11.9 2.1 10.5 3.1 9.1 2.8 8.3 1.1 8.0 1.1 6.0 2.8 5.7 3.1 4.9 2.1 3.5 3.5 2.1 4.9 3.1 5.7 2.8 6.0 1.1 8.0 1.1 8.3 2.8 9.1 3.1 10.5 2.1 11.9 3.5 10.9 4.9Z" />
  </Icon>
);

/** The marker of a menu that drops down. */
export const ChevronDownIcon = () => (
  <Icon>
    <path d="M3.5 5.5 7 9l3.5-3.5" />
  </Icon>
);

export const InspectorIcon = () => (
  <Icon>
    <rect x="1.5" y="2" width="11" height="10" rx="1.5" />
    <path d="M9 2v10" />
  </Icon>
);

export const PageIcon = () => (
  <Icon>
    <path d="M3 1.5h5l3 3v8H3z" />
    <path d="M8 1.5v3h3" />
  </Icon>
);

export const ImportIcon = () => (
  <Icon>
    <path d="M7 1.5v7M4 5.5l3 3 3-3" />
    <path d="M2 12h10" />
  </Icon>
);
