import { useLayoutEffect, useRef } from 'react';

export interface SecretFieldProps {
  id: string;
  value: string;
  placeholder: string;
  onChange(value: string): void;
}

/**
 * A password field whose text lives only in the element's value: a controlled input would also
 * write it into the page as the value attribute.
 */
export function SecretField({ id, value, placeholder, onChange }: SecretFieldProps) {
  const ref = useRef<HTMLInputElement>(null);
  useLayoutEffect(() => {
    const input = ref.current;
    if (input && input.value !== value) input.value = value;
  }, [value]);
  return (
    <input
      id={id}
      ref={ref}
      type="password"
      className="qv-ai-form__input qv-text-field"
      autoComplete="off"
      spellCheck={false}
      placeholder={placeholder}
      onChange={(event) => onChange(event.target.value)}
    />
  );
}
