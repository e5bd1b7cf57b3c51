import { useEffect, useRef } from 'react';
import { shownContent } from '../../canvas/editor/shownComposition';

export interface TabTitleFieldProps {
  initial: string;
  onCommit(title: string): void;
  onCancel(): void;
}

/** A tab's title field: Enter or leaving it renames, Escape does not; it keeps every key to itself. */
export function TabTitleField({ initial, onCommit, onCancel }: TabTitleFieldProps) {
  const ref = useRef<HTMLInputElement>(null);
  // Closing the field blurs it: the blur after Enter or Escape must not rename (again).
  const settled = useRef(false);

  useEffect(() => {
    ref.current?.focus();
    ref.current?.select();
  }, []);

  const finish = (commit: boolean) => {
    if (settled.current) return;
    settled.current = true;
    if (commit) onCommit(ref.current ? shownContent(ref.current) : '');
    else onCancel();
  };

  return (
    <input
      ref={ref}
      className="qv-tab__edit"
      defaultValue={initial}
      onMouseDown={(event) => event.stopPropagation()}
      onDoubleClick={(event) => event.stopPropagation()}
      onKeyDown={(event) => {
        event.stopPropagation();
        // Enter and Escape belong to an input method while it composes.
        if (event.nativeEvent.isComposing || event.keyCode === 229) return;
        if (event.key === 'Enter') finish(true);
        else if (event.key === 'Escape') finish(false);
      }}
      onBlur={() => finish(true)}
    />
  );
}
