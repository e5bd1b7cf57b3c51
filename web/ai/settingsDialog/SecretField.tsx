import { useEffect, useLayoutEffect, useRef } from 'react';

export interface SecretFieldProps {
  id: string;
  value: string;
  placeholder: string;
  onChange(value: string): void;
  /** Taken while the field has the keyboard; see `holdSecretWrites`. */
  hold?: () => () => void;
}

/**
 * A password field whose text lives only in the element's value: a controlled input would also
 * write it into the page as the value attribute.
 */
export function SecretField({ id, value, placeholder, onChange, hold }: SecretFieldProps) {
  const ref = useRef<HTMLInputElement>(null);
  const release = useRef<(() => void) | null>(null);
  const letGo = () => {
    release.current?.();
    release.current = null;
  };
  useLayoutEffect(() => {
    const input = ref.current;
    if (input && input.value !== value) input.value = value;
  }, [value]);
  useEffect(() => letGo, []);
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
      onFocus={() => {
        if (!release.current) release.current = hold?.() ?? null;
      }}
      onBlur={() => {
        // Another window taking the keyboard (to copy the key from) is not the end of the typing.
        if (document.hasFocus()) letGo();
      }}
    />
  );
}
