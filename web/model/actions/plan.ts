import type { ComputedChange, EditFunction, EditKind } from '../history';
import type { MapDocument } from '../types';

/** What an editing action sees: the active document, the selection and one clock reading. */
export interface EditContext {
  doc: MapDocument;
  selectedIds: ReadonlySet<string>;
  now: number;
}

interface AcceptedEdit<R> {
  refused?: false;
  kind: EditKind;
  nodeId?: string;
  selectedIds?: readonly string[];
  editingId?: string | null;
  result: R;
}

/**
 * An accepted edit: recorded as one history entry, with the selection it leaves behind. The edit
 * alters a working copy (`edit`), or, where it adds too many records for one, is already worked out
 * with its patches (`change`).
 */
export type EditPlan<R> = AcceptedEdit<R> &
  ({ edit: EditFunction; change?: undefined } | { change: ComputedChange; edit?: undefined });

export interface Refusal<R> {
  refused: true;
  result: R;
}

export type EditOutcome<R> = EditPlan<R> | Refusal<R>;

export function refuse<R>(result: R): Refusal<R> {
  return { refused: true, result };
}

export const refuseVoid: Refusal<void> = { refused: true, result: undefined };
