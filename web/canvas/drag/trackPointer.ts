export interface PointerTracking {
  move(event: PointerEvent): void;
  release(event: PointerEvent): void;
  /** A cancelled pointer or a lost window: the gesture ends without effect. */
  cancel(): void;
}

/**
 * Follows the pointer on the window from a press until its release. The returned function ends the
 * tracking early, as a cancel.
 */
export function trackPointer(tracking: PointerTracking, target: Window = window): () => void {
  const onMove = (event: PointerEvent) => tracking.move(event);
  const onUp = (event: PointerEvent) => {
    stop();
    tracking.release(event);
  };
  const onCancel = () => {
    stop();
    tracking.cancel();
  };
  const stop = () => {
    target.removeEventListener('pointermove', onMove);
    target.removeEventListener('pointerup', onUp);
    target.removeEventListener('pointercancel', onCancel);
    target.removeEventListener('blur', onCancel);
  };
  target.addEventListener('pointermove', onMove);
  target.addEventListener('pointerup', onUp);
  target.addEventListener('pointercancel', onCancel);
  target.addEventListener('blur', onCancel);
  return onCancel;
}
