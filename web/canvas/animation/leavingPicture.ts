// The last look of topics that have just left the map (deleted, or hidden by a collapse): copies of their
// drawn boxes and of the connectors into them, fading out where they stood. The map has changed before the
// copies show, so they are no topics: nothing finds, points at or counts them, and no key waits for them.
import { nodeOf, type MapDocument } from '../../model';
import type { CanvasStore } from '../editor/canvasStore';
import type { EditorTimers } from '../editor/timers';

export const LEAVE_ANIMATION_MS = 210;

const SVG_NS = 'http://www.w3.org/2000/svg';
/** Room round the leaving connectors for their stroke and the fade's blur. */
const FADE_MARGIN = 8;
/** Marks a copy with the topic it shows, so the copy goes once the topic is drawn again (an undo). */
const LEFT_ID = 'data-left-id';

export interface LeavingPicture {
  /** Shows the drawn boxes of these topics, and the connectors into them, fading out as they are now. */
  show(doc: MapDocument, ids: readonly string[]): void;
  dispose(): void;
}

function prefersReducedMotion(): boolean {
  return typeof matchMedia === 'function' && matchMedia('(prefers-reduced-motion: reduce)').matches;
}

function boxCopy(box: Element, id: string): Element {
  const copy = box.cloneNode(true) as HTMLElement;
  copy.removeAttribute('data-node-id');
  copy.setAttribute(LEFT_ID, id);
  // A box of a map drawn anew has no fade-in, and an entering one waits for its delay: neither applies now.
  copy.classList.remove('is-drawn-anew');
  copy.classList.add('is-leaving');
  copy.style.removeProperty('animation-delay');
  for (const field of copy.querySelectorAll('[contenteditable]')) field.removeAttribute('contenteditable');
  return copy;
}

/** The live connector layer's frame with only the paths into the leaving topics, by the topics' old parents. */
function connectorCopy(
  canvas: Element,
  picture: CanvasStore,
  doc: MapDocument,
  leaving: ReadonlySet<string>,
) {
  const live = canvas.querySelector(':scope > svg.qv-connectors');
  const liveLines = live?.querySelector('.qv-connectors__lines');
  if (!live || !liveLines) return null;
  const childByKey = new Map<string, string>();
  for (const id of leaving) {
    const parentId = nodeOf(doc, id)?.parentId;
    if (typeof parentId === 'string') childByKey.set(`${parentId}-${id}`, id);
  }
  const lines = liveLines.cloneNode(false) as Element;
  const frame = { left: Infinity, top: Infinity, right: -Infinity, bottom: -Infinity };
  for (const connector of picture.getState().drawnConnectors) {
    const childId = childByKey.get(connector.key);
    if (childId === undefined) continue;
    frame.left = Math.min(frame.left, connector.box.left);
    frame.top = Math.min(frame.top, connector.box.top);
    frame.right = Math.max(frame.right, connector.box.right);
    frame.bottom = Math.max(frame.bottom, connector.box.bottom);
    const path = document.createElementNS(SVG_NS, 'path');
    path.setAttribute('d', connector.d);
    if (connector.depth === 0) path.setAttribute('class', 'is-root');
    path.setAttribute(LEFT_ID, childId);
    lines.append(path);
  }
  if (!lines.hasChildNodes()) return null;
  const svg = live.cloneNode(false) as SVGSVGElement;
  svg.classList.add('is-leaving');
  // Framed to its own paths, not the live layer's whole map: the fade blurs all of its frame on every
  // frame, which for a large map's layer painted on the CPU held the page for a second and more.
  const left = frame.left - FADE_MARGIN;
  const top = frame.top - FADE_MARGIN;
  const width = frame.right - frame.left + 2 * FADE_MARGIN;
  const height = frame.bottom - frame.top + 2 * FADE_MARGIN;
  svg.style.left = `${String(left)}px`;
  svg.style.top = `${String(top)}px`;
  svg.setAttribute('width', String(width));
  svg.setAttribute('height', String(height));
  svg.setAttribute('viewBox', `${String(left)} ${String(top)} ${String(width)} ${String(height)}`);
  svg.append(lines);
  return svg;
}

/**
 * The picture layer of the canvas: an element the canvas view hands over, beside the topic boxes, that
 * holds the fading copies for 210 ms. Only drawn boxes are copied, so a large map's culling bounds it; where
 * the user asks for reduced motion a leaving box is simply gone.
 */
export class LeavingLayer implements LeavingPicture {
  private layer: HTMLElement | null = null;
  private readonly removals = new Set<unknown>();

  constructor(
    private readonly canvas: CanvasStore,
    private readonly timers: EditorTimers,
    private readonly motionReduced: () => boolean = prefersReducedMotion,
  ) {
    // Lives as long as the canvas state: a dispose leaves the layer usable.
    canvas.subscribe((s, before) => {
      if (s.drawnIds !== before.drawnIds) this.dropRedrawn(s.drawnIds);
    });
  }

  /** The layer element, a child of the canvas under the boxes; null when it goes. */
  attach = (layer: HTMLElement | null): void => {
    this.layer = layer;
  };

  show(doc: MapDocument, ids: readonly string[]): void {
    const layer = this.layer;
    const canvasEl = layer?.parentElement;
    if (!layer || !canvasEl || ids.length === 0 || this.motionReduced()) return;
    const leaving = new Set(ids);
    const picture = document.createElement('div');
    const lines = connectorCopy(canvasEl, this.canvas, doc, leaving);
    if (lines) picture.append(lines);
    for (const box of canvasEl.querySelectorAll(':scope > .qv-node[data-node-id]')) {
      const id = box.getAttribute('data-node-id');
      if (id !== null && leaving.has(id)) picture.append(boxCopy(box, id));
    }
    if (!picture.hasChildNodes()) return;
    layer.append(picture);
    const removal = this.timers.setTimeout(() => {
      this.removals.delete(removal);
      picture.remove();
    }, LEAVE_ANIMATION_MS);
    this.removals.add(removal);
  }

  dispose(): void {
    for (const removal of this.removals) this.timers.clearTimeout(removal);
    this.removals.clear();
    this.layer?.replaceChildren();
  }

  /** A topic drawn again (an undo, an expansion) takes the place of its fading copy at once. */
  private dropRedrawn(drawnIds: readonly string[]): void {
    const copies = this.layer?.querySelectorAll(`[${LEFT_ID}]`);
    if (!copies || copies.length === 0) return;
    const drawn = new Set(drawnIds);
    for (const copy of copies) if (drawn.has(copy.getAttribute(LEFT_ID) ?? '')) copy.remove();
  }
}
