import { useCallback, useEffect, useRef, useState } from 'react';
import { SizeBatcher, type SizeMap } from './sizeBatcher';

export type BatchMeasurement = (id: string, width: number, height: number, forced?: boolean) => void;

/** The committed box sizes and the one stable `onMeasured` every topic box reports through. */
export function useMeasurementBatching(): { measuredSizes: SizeMap; batchMeasurement: BatchMeasurement } {
  const [measuredSizes, setMeasuredSizes] = useState<SizeMap>(() => new Map());
  const batcher = useRef<SizeBatcher | null>(null);
  const get = () => (batcher.current ??= new SizeBatcher(setMeasuredSizes));
  useEffect(() => () => batcher.current?.dispose(), []);
  const batchMeasurement = useCallback<BatchMeasurement>((id, width, height, forced = false) => {
    get().report(id, width, height, forced);
  }, []);
  return { measuredSizes, batchMeasurement };
}
