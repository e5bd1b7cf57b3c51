import type { Draft } from 'immer';
import { nodeOf } from '../tree';
import type { MapNode, NodeTask, TaskPriority } from '../types';
import { refuseVoid, type EditContext, type EditOutcome } from './plan';

function draftTask(node: Draft<MapNode>): Draft<NodeTask> | undefined {
  return typeof node.task === 'object' && node.task !== null ? node.task : undefined;
}

export function toggleTask({ doc }: EditContext, id: string): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  return {
    kind: 'toggleTask',
    edit: (d) => {
      const node = d.nodes[id];
      const task = draftTask(node);
      if (task) task.done = !task.done;
      else node.task = { done: true };
    },
    result: undefined,
  };
}

export function setTaskPriority(
  { doc }: EditContext,
  id: string,
  priority: TaskPriority | null,
): EditOutcome<void> {
  if (!nodeOf(doc, id)) return refuseVoid;
  return {
    kind: 'setTaskPriority',
    edit: (d) => {
      const node = d.nodes[id];
      const task = draftTask(node) ?? (node.task = { done: false });
      if (priority === null) {
        if (task.priority !== undefined) delete task.priority;
      } else {
        task.priority = priority;
      }
    },
    result: undefined,
  };
}
