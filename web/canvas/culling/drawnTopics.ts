import type { LayoutResult } from '../../layout';
import type { DocStore, MapDocument } from '../../model';
import { connectorWalk, type Connector } from '../connectors/connectorWalk';
import type { CanvasStore } from '../editor/canvasStore';
import { layoutFor, shownIdsFor } from '../editor/editorView';
import { lastOf } from '../editor/lastOf';
import { CULLING_THRESHOLD } from './culling';
import { bandHolds, cullArea } from './cullingBand';
import { sameIds } from './sameIds';
import type { Rect } from './spatialGrid';
import { ConnectorIndex, TopicIndex } from './topicIndex';

const connectorsOf = lastOf((doc: MapDocument, layout: LayoutResult) => connectorWalk(doc, layout));
const topicIndexOf = lastOf(
  (shown: readonly string[], layout: LayoutResult) => new TopicIndex(shown, layout),
);
const connectorIndexOf = lastOf(
  (connectors: readonly Connector[], _layout: LayoutResult) => new ConnectorIndex(connectors),
);

function sameConnectors(a: readonly Connector[], b: readonly Connector[]): boolean {
  if (a === b) return true;
  if (a.length !== b.length) return false;
  for (let i = 0; i < a.length; i++) if (a[i] !== b[i]) return false;
  return true;
}

/**
 * Keeps the canvas state's drawn boxes and connectors up to date. Below the threshold everything shown is
 * drawn; from it on, what touches an area a band wider than the margin around the view, culled again only
 * when the view leaves that band or the map changes, so most pan and zoom frames draw nothing anew.
 */
export function watchDrawnTopics(store: DocStore, canvas: CanvasStore): () => void {
  let inputs: readonly unknown[] = [];
  let area: Rect | null = null;
  let areaScale = 1;

  const update = () => {
    const { doc, editingId } = store.getState();
    const c = canvas.getState();
    const { width: w, height: h } = c.viewportSize;
    const next = [doc, editingId, c.leavingIds, c.measuredSizes, w, h];
    const same = next.every((value, i) => value === inputs[i]);
    if (same && (area === null || bandHolds(area, areaScale, c.viewport, w, h))) return;
    inputs = next;

    const shown = shownIdsFor(doc, c.leavingIds);
    const layout = layoutFor(doc, c.measuredSizes);
    const connectors = connectorsOf(doc, layout);
    let ids = shown;
    let drawnConnectors = connectors;
    if (shown.length < CULLING_THRESHOLD) {
      area = null;
    } else {
      area = cullArea(c.viewport, w, h);
      areaScale = c.viewport.scale;
      ids = topicIndexOf(shown, layout).idsIn(area, editingId);
      drawnConnectors = connectorIndexOf(connectors, layout).within(area);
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

  const offDoc = store.subscribe(update);
  const offCanvas = canvas.subscribe(update);
  update();
  return () => {
    offDoc();
    offCanvas();
  };
}
