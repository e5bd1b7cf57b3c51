import { nodeOf } from '../tree';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

export function toggleCollapse({ doc }: EditContext, id: string): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  return {
    kind: 'collapse',
    edit: (d) => {
      const node = d.nodes[id];
      node.collapsed = node.collapsed !== true;
    },
    result: undefined,
  };
}
