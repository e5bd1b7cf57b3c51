import type { ReactNode } from 'react';

export interface SettingsSectionProps {
  title: string;
  hint?: string;
  children: ReactNode;
}

export function SettingsSection({ title, hint, children }: SettingsSectionProps) {
  return (
    <section className="qv-settings__section">
      <h3 className="qv-settings__section-title">{title}</h3>
      {hint && <p className="qv-settings__section-hint">{hint}</p>}
      <div className="qv-settings__section-body">{children}</div>
    </section>
  );
}
