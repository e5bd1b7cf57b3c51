import type { EditFunction, EditKind } from '../history';
import type { MapDocument } from '../types';

/** What an editing action sees: the active document, the selection and one clock reading. */
export interface EditContext {
  doc: MapDocument;
  selectedIds: ReadonlySet<string>;
  now: number;
}

/** An accepted edit: recorded as one history entry, with the selection it leaves behind. */
export interface EditPlan<R> {
  refused?: false;
  kind: EditKind;
  nodeId?: string;
  edit: EditFunction;
  selectedIds?: readonly string[];
  editingId?: string | null;
  result: R;
}

export interface Refusal<R> {
  refused: true;
  result: R;
}

export type EditOutcome<R> = EditPlan<R> | Refusal<R>;

export function refuse<R>(result: R): Refusal<R> {
  return { refused: true, result };
}

export const refuseVoid: Refusal<void> = { refused: true, result: undefined };
