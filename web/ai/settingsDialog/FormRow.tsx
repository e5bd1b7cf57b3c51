import type { ReactNode } from 'react';

export interface FormRowProps {
  label: string;
  hint?: string;
  /** Ties the label to its field. */
  htmlFor?: string;
  children: ReactNode;
}

export function FormRow({ label, hint, htmlFor, children }: FormRowProps) {
  return (
    <div className="qv-ai-form__row">
      <div className="qv-ai-form__label-line">
        <label className="qv-ai-form__label" htmlFor={htmlFor}>
          {label}
        </label>
        {hint && <span className="qv-ai-form__hint">{hint}</span>}
      </div>
      <div className="qv-ai-form__field">{children}</div>
    </div>
  );
}
