import { useFieldDraft } from '../shared/useFieldDraft';
import { imageWidthFromInput } from './inspectorFields';

interface ImageWidthFieldProps {
  label: string;
  /** The stored width, 200 when the image has none. */
  width: number;
  onCommit: (width: number) => void;
}

/** Keeps what is typed while it has the focus; stores the held width on blur or Enter. */
export function ImageWidthField({ label, width, onCommit }: ImageWidthFieldProps) {
  const draft = useFieldDraft(String(width));
  // Stores what the field shows: what was typed, or else the width as stored now, never an older one.
  const commit = (raw: string) => {
    onCommit(imageWidthFromInput(raw));
    draft.release();
  };
  return (
    <label className="qv-image-section__width">
      <span>{label}</span>
      <input
        type="number"
        min={80}
        max={500}
        value={draft.value}
        onChange={(e) => draft.type(e.target.value)}
        onBlur={(e) => commit(e.currentTarget.value)}
        onKeyDown={(e) => {
          if (e.key !== 'Enter' || e.nativeEvent.isComposing) return;
          e.preventDefault();
          commit(e.currentTarget.value);
        }}
      />
    </label>
  );
}
