import { useState } from 'react';
import { imageWidthFromInput } from './inspectorFields';

interface ImageWidthFieldProps {
  label: string;
  /** The stored width, 200 when the image has none. */
  width: number;
  onCommit: (width: number) => void;
}

/** Keeps what is typed while it has the focus; stores the held width on blur or Enter. */
export function ImageWidthField({ label, width, onCommit }: ImageWidthFieldProps) {
  const [draft, setDraft] = useState<string | null>(null);
  const commit = (raw: string) => {
    const next = imageWidthFromInput(raw);
    onCommit(next);
    return next;
  };
  return (
    <label className="qv-image-section__width">
      <span>{label}</span>
      <input
        type="number"
        min={80}
        max={500}
        value={draft ?? String(width)}
        onFocus={() => setDraft(String(width))}
        onChange={(e) => setDraft(e.target.value)}
        onBlur={(e) => {
          commit(e.currentTarget.value);
          setDraft(null);
        }}
        onKeyDown={(e) => {
          if (e.key !== 'Enter' || e.nativeEvent.isComposing) return;
          e.preventDefault();
          setDraft(String(commit(e.currentTarget.value)));
        }}
      />
    </label>
  );
}
