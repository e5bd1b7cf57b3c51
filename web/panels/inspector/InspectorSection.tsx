import type { ReactNode } from 'react';

export function InspectorSection({ title, children }: { title: string; children: ReactNode }) {
  return (
    <section className="qv-section">
      <div className="qv-section__title">{title}</div>
      <div className="qv-section__body">{children}</div>
    </section>
  );
}
