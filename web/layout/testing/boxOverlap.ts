import type { MapDocument } from '../../model/types';
import type { LayoutResult } from '../layoutTypes';

/** Topics a view draws: reachable from a tree top through topics that are not collapsed. */
export function drawnTopics(doc: MapDocument): string[] {
  const has = (id: string) => Object.hasOwn(doc.nodes, id);
  const tops = [doc.rootId, ...Object.keys(doc.nodes).filter((id) => doc.nodes[id].parentId === null)];
  const seen = new Set<string>();
  const stack = tops.filter(has);
  while (stack.length > 0) {
    const id = stack.pop() as string;
    if (seen.has(id)) continue;
    seen.add(id);
    if (!doc.nodes[id].collapsed) stack.push(...doc.nodes[id].children.filter(has));
  }
  return [...seen];
}

/** Every pair of drawn topic boxes that share some area, as "a over b". */
export function overlappingBoxes(doc: MapDocument, layout: LayoutResult): string[] {
  const boxes = drawnTopics(doc).map((id) => {
    const at = layout.positions.get(id);
    const size = layout.measurements.get(id);
    if (at === undefined || size === undefined) throw new Error(`${id} is drawn but was not laid out`);
    return { id, left: at.x, top: at.y, right: at.x + size.width, bottom: at.y + size.height };
  });
  const pairs: string[] = [];
  for (let i = 0; i < boxes.length; i++) {
    for (let j = i + 1; j < boxes.length; j++) {
      const a = boxes[i];
      const b = boxes[j];
      if (a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom) {
        pairs.push(`${a.id} over ${b.id}`);
      }
    }
  }
  return pairs;
}
