import { useEffect, useState } from 'react';
import { isEditableTarget } from '../editor/keyTarget';

const WHEEL_ZOOM_STEP = 0.92;
const MIDDLE_BUTTON = 1;
const PRIMARY_BUTTON = 0;

function startsOnTopic(target: EventTarget | null): boolean {
  return target instanceof Element && target.closest('.qv-node') !== null;
}

/**
 * Wheel, pointer and Space input on the viewport element, turned into view operations.
 * Nothing is bound while `element` is absent. While `covered` says a dialog lies over the map, Space
 * belongs to the dialog's focused control and does not arm the pan.
 */
export function usePanZoomGestures(
  element: HTMLElement | null,
  zoomAt: (x: number, y: number, factor: number) => void,
  panBy: (dx: number, dy: number) => void,
  covered: () => boolean = () => false,
): { isPanning: boolean } {
  const [isPanning, setIsPanning] = useState(false);

  useEffect(() => {
    if (!element) return;
    let spaceHeld = false;
    let pan: { pointerId: number; x: number; y: number } | null = null;

    const onWheel = (e: WheelEvent) => {
      e.preventDefault();
      if (e.ctrlKey || e.metaKey) {
        const rect = element.getBoundingClientRect();
        const factor = e.deltaY > 0 ? WHEEL_ZOOM_STEP : 1 / WHEEL_ZOOM_STEP;
        zoomAt(e.clientX - rect.left, e.clientY - rect.top, factor);
      } else {
        panBy(-e.deltaX, -e.deltaY);
      }
    };

    // Capture phase: a topic box keeps primary presses to itself, yet Space+press over it must pan.
    const onPointerDown = (e: PointerEvent) => {
      if (pan) return;
      const primary = e.button === PRIMARY_BUTTON;
      const starts =
        e.button === MIDDLE_BUTTON || (primary && spaceHeld) || (primary && !startsOnTopic(e.target));
      if (!starts) return;
      // With Space held the press belongs to the pan alone: no topic selection or drag under it.
      if (primary && spaceHeld && startsOnTopic(e.target)) e.stopPropagation();
      pan = { pointerId: e.pointerId, x: e.clientX, y: e.clientY };
      setIsPanning(true);
      try {
        element.setPointerCapture(e.pointerId);
      } catch {
        // A pointer that is already gone cannot be captured; the pan still ends on its release.
      }
      e.preventDefault();
    };

    const onPointerMove = (e: PointerEvent) => {
      if (!pan || e.pointerId !== pan.pointerId) return;
      const dx = e.clientX - pan.x;
      const dy = e.clientY - pan.y;
      pan.x = e.clientX;
      pan.y = e.clientY;
      if (dx !== 0 || dy !== 0) panBy(dx, dy);
    };

    const endPan = (e: PointerEvent) => {
      if (!pan || e.pointerId !== pan.pointerId) return;
      pan = null;
      setIsPanning(false);
      try {
        element.releasePointerCapture(e.pointerId);
      } catch {
        // Already released.
      }
    };

    const onKeyDown = (e: KeyboardEvent) => {
      if (e.code !== 'Space' || isEditableTarget(e.target) || covered()) return;
      spaceHeld = true;
      document.body.style.cursor = 'grab';
      e.preventDefault();
    };

    const onKeyUp = (e: KeyboardEvent) => {
      if (e.code !== 'Space') return;
      spaceHeld = false;
      document.body.style.cursor = '';
    };

    element.addEventListener('wheel', onWheel, { passive: false });
    element.addEventListener('pointerdown', onPointerDown, true);
    element.addEventListener('pointermove', onPointerMove);
    element.addEventListener('pointerup', endPan);
    element.addEventListener('pointercancel', endPan);
    window.addEventListener('keydown', onKeyDown);
    window.addEventListener('keyup', onKeyUp);
    return () => {
      element.removeEventListener('wheel', onWheel);
      element.removeEventListener('pointerdown', onPointerDown, true);
      element.removeEventListener('pointermove', onPointerMove);
      element.removeEventListener('pointerup', endPan);
      element.removeEventListener('pointercancel', endPan);
      window.removeEventListener('keydown', onKeyDown);
      window.removeEventListener('keyup', onKeyUp);
      if (spaceHeld) document.body.style.cursor = '';
      setIsPanning(false);
    };
  }, [element, zoomAt, panBy, covered]);

  return { isPanning };
}
