// The small vector glyphs drawn inside topic boxes.

export function CheckIcon() {
  return (
    <svg width="10" height="10" viewBox="0 0 10 10" aria-hidden="true">
      <path
        d="M2 5.2L4 7.2L8 3"
        fill="none"
        stroke="currentColor"
        strokeWidth="1.5"
        strokeLinecap="round"
        strokeLinejoin="round"
      />
    </svg>
  );
}

export function NoteIcon() {
  return (
    <svg width="11" height="11" viewBox="0 0 11 11" aria-hidden="true">
      <g fill="none" stroke="currentColor" strokeWidth="1.1" strokeLinecap="round" strokeLinejoin="round">
        <path d="M2.5 1.5h4l2 2v6h-6z" />
        <path d="M6.5 1.5v2h2" />
        <path d="M4 6h3M4 7.8h3" />
      </g>
    </svg>
  );
}
