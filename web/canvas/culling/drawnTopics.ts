import type { LayoutResult } from '../../layout';
import type { DocStore, MapDocument } from '../../model';
import { connectorWalk, type Connector } from '../connectors/connectorWalk';
import type { CanvasStore } from '../editor/canvasStore';
import { layoutFor, shownIdsFor } from '../editor/editorView';
import { lastOf } from '../editor/lastOf';
import { CULLING_MARGIN_PX, CULLING_THRESHOLD } from './culling';
import type { EditorTimers } from '../editor/timers';
import { bandVerdict, cullArea, VIEW_SETTLE_MS, viewRect } from './cullingBand';
import { sameIds } from './sameIds';
import type { Viewport } from '../viewport/viewport';
import type { Rect } from './spatialGrid';
import { ConnectorIndex, TopicIndex } from './topicIndex';

const connectorsOf = lastOf((doc: MapDocument, layout: LayoutResult) => connectorWalk(doc, layout));
const topicIndexOf = lastOf(
  (shown: readonly string[], layout: LayoutResult) => new TopicIndex(shown, layout),
);
const connectorIndexOf = lastOf(
  (connectors: readonly Connector[], _layout: LayoutResult) => new ConnectorIndex(connectors),
);

/** Boxes entering only the band beyond the margin mount at most this many per frame. */
export const MOUNT_BATCH = 120;

/**
 * How many band-only newcomers a cull mounts: all of a set drawn anew (an opened map is drawn, and measured,
 * in one frame), none while batches are outstanding, else one batch.
 */
function batchBudget(continuing: boolean, batching: boolean, drawingAnew: boolean): number {
  if (drawingAnew) return Infinity;
  return batching && !continuing ? 0 : MOUNT_BATCH;
}

interface QueryAnswer {
  rect: Rect;
  ids: string[];
}

function sameRect(a: Rect, b: Rect): boolean {
  return a.left === b.left && a.top === b.top && a.right === b.right && a.bottom === b.bottom;
}

function overlaps(a: readonly string[], b: readonly string[]): boolean {
  const inB = new Set(b);
  return a.some((id) => inB.has(id));
}

function sameConnectors(a: readonly Connector[], b: readonly Connector[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/**
 * Keeps the canvas state's drawn boxes and connectors up to date. Below the threshold everything shown is
 * drawn; from it on, what touches an area a band wider than the margin around the view, culled again only
 * when the view leaves that band or the map changes, or once the view rests off its centre, so most pan and
 * zoom frames draw nothing anew. What a change brings into the margin is drawn at once; what enters only the
 * band follows in batches.
 */
export function watchDrawnTopics(
  store: DocStore,
  canvas: CanvasStore,
  timers: EditorTimers,
  onMounting: (mounting: boolean) => void = () => undefined,
): () => void {
  let inputs: readonly unknown[] = [];
  let area: Rect | null = null;
  let areaScale = 1;
  let batchFrame: unknown = null;
  let settleTimer: unknown = null;
  let settleView: Viewport | null = null;
  let settled = false;
  let mounting = false;
  let query: {
    index: TopicIndex;
    connectorIndex: ConnectorIndex;
    editingId: string | null;
    target: QueryAnswer;
    urgent: QueryAnswer;
    connectors: Connector[];
  } | null = null;

  const cancelSettle = () => {
    if (settleTimer !== null) timers.clearTimeout(settleTimer);
    settleTimer = null;
  };

  const update = () => {
    const continuing = batchFrame === 'due';
    if (continuing) batchFrame = null;
    const settling = settled;
    settled = false;
    const { doc, editingId } = store.getState();
    const c = canvas.getState();
    const { width: w, height: h } = c.viewportSize;
    const next = [doc, editingId, c.measuredSizes, w, h];
    const same = next.every((value, i) => value === inputs[i]);
    // While batches are outstanding every view change re-culls, so the margin never misses a box.
    const batching = batchFrame !== null;
    if (!continuing && !batching && !settling && same) {
      const verdict =
        area === null ? 'holds' : bandVerdict(area, areaScale, c.drawnIds.length, c.viewport, w, h);
      if (verdict === 'holds') cancelSettle();
      // Each view change of a gesture puts a pending cull off again, until the view rests.
      else if (verdict === 'cull-when-settled' && (settleTimer === null || c.viewport !== settleView)) {
        cancelSettle();
        settleView = c.viewport;
        settleTimer = timers.setTimeout(() => {
          settleTimer = null;
          settled = true;
          update();
        }, VIEW_SETTLE_MS);
      }
      if (verdict !== 'cull') return;
    }
    cancelSettle();
    inputs = next;

    const shown = shownIdsFor(doc);
    const layout = layoutFor(doc, c.measuredSizes);
    const connectors = connectorsOf(doc, layout);
    let ids = shown;
    let drawnConnectors = connectors;
    if (shown.length < CULLING_THRESHOLD) {
      area = null;
      if (mounting) onMounting((mounting = false));
    } else {
      area = cullArea(c.viewport, w, h);
      areaScale = c.viewport.scale;
      const index = topicIndexOf(shown, layout);
      const connectorIndex = connectorIndexOf(connectors, layout);
      // The frames of a batch mostly ask the same of the same map: the answers are kept.
      const known = query !== null && query.index === index && query.editingId === editingId;
      const inArea = (rect: Rect, before: QueryAnswer | undefined): QueryAnswer =>
        known && before && sameRect(before.rect, rect) ? before : { rect, ids: index.idsIn(rect, editingId) };
      const target = inArea(area, query?.target);
      ids = target.ids;
      // A set drawn anew (an opened map) is drawn whole: its boxes are measured and laid out in the frame
      // that shows them, which a second frame for the band would undo by moving the boxes in view.
      const drawingAnew = !batching && !overlaps(ids, c.drawnIds);
      const urgent = inArea(viewRect(c.viewport, w, h, CULLING_MARGIN_PX), query?.urgent);
      ids = firstBatch(ids, c.drawnIds, urgent.ids, batchBudget(continuing, batching, drawingAnew));
      // The drawn connectors are those touching the target's area.
      const sameConnectorArea = known && query?.connectorIndex === connectorIndex && query.target === target;
      drawnConnectors = sameConnectorArea && query ? query.connectors : connectorIndex.within(target.rect);
      query = {
        index,
        connectorIndex,
        editingId,
        target,
        urgent,
        connectors: drawnConnectors,
      };
    }
    const now = canvas.getState();
    const keepIds = sameIds(now.drawnIds, ids);
    const keepConnectors = sameConnectors(now.drawnConnectors, drawnConnectors);
    if (keepIds && keepConnectors) return;
    canvas.setState({
      ...(keepIds ? {} : { drawnIds: ids }),
      ...(keepConnectors ? {} : { drawnConnectors }),
    });
  };

  /** The target set, less the band-only newcomers beyond one batch; a frame later the next batch follows. */
  const firstBatch = (
    target: readonly string[],
    drawn: readonly string[],
    inMargin: readonly string[],
    batch: number,
  ) => {
    const now = new Set(drawn);
    const urgent = new Set(inMargin);
    let budget = batch;
    const out = target.filter((id) => now.has(id) || urgent.has(id) || budget-- > 0);
    if (out.length === target.length) {
      if (mounting) onMounting((mounting = false));
      return target;
    }
    if (!mounting) onMounting((mounting = true));
    if (batchFrame === null) {
      batchFrame = timers.requestAnimationFrame(() => {
        batchFrame = 'due';
        update();
      });
    }
    return out;
  };

  const offDoc = store.subscribe(update);
  const offCanvas = canvas.subscribe(update);
  update();
  return () => {
    if (batchFrame !== null && batchFrame !== 'due') timers.cancelAnimationFrame(batchFrame);
    cancelSettle();
    if (mounting) onMounting(false);
    offDoc();
    offCanvas();
  };
}
