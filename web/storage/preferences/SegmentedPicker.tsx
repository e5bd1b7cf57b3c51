export interface SegmentedOption<T> {
  value: T;
  label: string;
}

export interface SegmentedPickerProps<T> {
  options: readonly SegmentedOption<T>[];
  /** A value among none of the options marks no button. */
  value: T;
  onChange(value: T): void;
  label?: string;
}

export function SegmentedPicker<T extends string | number>({
  options,
  value,
  onChange,
  label,
}: SegmentedPickerProps<T>) {
  return (
    <div className="qv-segmented" role="group" aria-label={label}>
      {options.map((option) => (
        <button
          key={option.value}
          type="button"
          className={option.value === value ? 'is-active' : undefined}
          aria-pressed={option.value === value}
          onClick={() => onChange(option.value)}
        >
          {option.label}
        </button>
      ))}
    </div>
  );
}
