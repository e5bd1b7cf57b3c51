// Every document edit of the store: the store's method of the same name runs the plan through the one
// history path. A new edit is a plan and one line here.
import { addChild, addParent, addRoot, addSibling } from './addTopics';
import { aiAddChildren } from './aiAddChildren';
import { toggleCollapse } from './collapse';
import { setIcon, setImage, setImageDisplayWidth, setNote } from './decorations';
import { detachManyToFloatingRoot, moveMany, moveNode } from './move';
import type { EditContext, EditOutcome } from './plan';
import { clearManualPositions, setManualPosition } from './position';
import { remove } from './remove';
import { setPalette, setPaletteIndex, setStyle } from './style';
import { setTaskPriority, toggleTask } from './task';
import { aiRenameNode, rename } from './text';

export const EDIT_PLANS = {
  addChild,
  addSibling,
  addRoot,
  addParent,
  rename,
  setIcon,
  setNote,
  setImage,
  setImageDisplayWidth,
  toggleTask,
  setTaskPriority,
  setStyle,
  setPaletteIndex,
  toggleCollapse,
  aiRenameNode,
  setPalette,
  remove,
  moveNode,
  moveMany,
  detachManyToFloatingRoot,
  setManualPosition,
  clearManualPositions,
  aiAddChildren,
};

type EditPlans = typeof EDIT_PLANS;

/** The store method of a plan: the plan's arguments after its context, and its result. */
export type EditAction<P> = P extends (ctx: EditContext, ...args: infer A) => EditOutcome<infer R>
  ? (...args: A) => R
  : never;

export type EditActions = { [K in keyof EditPlans]: EditAction<EditPlans[K]> };

/** The store's edit methods, each running its plan through `perform`. */
export function editActions(perform: <R>(plan: (ctx: EditContext) => EditOutcome<R>) => R): EditActions {
  const actions: Record<string, unknown> = {};
  for (const [name, plan] of Object.entries(EDIT_PLANS)) {
    const run = plan as (ctx: EditContext, ...args: unknown[]) => EditOutcome<unknown>;
    actions[name] = (...args: unknown[]) => perform((ctx) => run(ctx, ...args));
  }
  return actions as EditActions;
}
