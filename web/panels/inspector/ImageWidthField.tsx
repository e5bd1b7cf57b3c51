import { useFieldDraft } from '../shared/useFieldDraft';
import { imageWidthFromInput } from './inspectorFields';

interface ImageWidthFieldProps {
  label: string;
  /** The stored width, 200 when the image has none. */
  width: number;
  onCommit: (width: number) => void;
}

/**
 * A width being typed stays until blur or Enter, which store it clamped; otherwise the field shows the
 * image's width.
 */
export function ImageWidthField({ label, width, onCommit }: ImageWidthFieldProps) {
  const draft = useFieldDraft(String(width));
  // What the field shows is what gets stored, so a width changed by a drag is never written back over.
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
