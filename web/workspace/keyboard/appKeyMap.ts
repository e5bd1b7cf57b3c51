import { findNodeInDirection, type Direction, type LayoutGeometry } from '../navigation/findNodeInDirection';
import { isFieldKind, type KeyTargetKind } from './keyTarget';

/** The parts of a key-down event the table reads. */
export interface AppKeyEvent {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  target: KeyTargetKind;
}

/** The state of the latest drawing that the table reads. */
export interface AppKeyState {
  rootId: string;
  primaryId: string | null;
  /** Whether the primary topic is still in the document. */
  primaryExists: boolean;
  selectedCount: number;
  commandPaletteOpen: boolean;
  viewportWidth: number;
  viewportHeight: number;
  layout: LayoutGeometry;
  visibleNodeIds: readonly string[];
}

export const KEY_ZOOM_FACTOR = 1.15;

export type AppKeyAction =
  | { type: 'toggleCommandPalette' }
  | { type: 'toggleSearch' }
  | { type: 'toggleShortcuts' }
  | { type: 'toggleHistory' }
  | { type: 'toggleAiSettings' }
  | { type: 'openAiPopover' }
  | { type: 'newDocumentTab' }
  | { type: 'closeActiveTab' }
  | { type: 'selectAll' }
  | { type: 'undo' }
  | { type: 'redo' }
  | { type: 'saveDocument' }
  | { type: 'openDocumentFromDisk' }
  | { type: 'fitAll' }
  | { type: 'zoomAt'; x: number; y: number; factor: number }
  | { type: 'closeCommandPalette' }
  | { type: 'clearSelection' }
  | { type: 'addChild'; id: string }
  | { type: 'addParent'; id: string }
  | { type: 'addSibling'; id: string }
  | { type: 'startEdit'; id: string }
  | { type: 'deleteWithAnimation' }
  | { type: 'toggleCollapseAnimated'; id: string }
  | { type: 'openNote'; id: string }
  | { type: 'centerOnNode'; id: string }
  | { type: 'select'; id: string; additive: boolean };

/** What one key press does: at most one action, and whether the key's default is cancelled. */
export interface AppKeyOutcome {
  action: AppKeyAction | null;
  preventDefault: boolean;
}

const IGNORED: AppKeyOutcome = { action: null, preventDefault: false };

const act = (action: AppKeyAction): AppKeyOutcome => ({ action, preventDefault: true });
/** A row that matched and ends the handling without doing anything, its default still cancelled. */
const swallow: AppKeyOutcome = { action: null, preventDefault: true };

const ARROWS: Readonly<Record<string, Direction>> = {
  ArrowUp: 'up',
  ArrowDown: 'down',
  ArrowLeft: 'left',
  ArrowRight: 'right',
};

/** Letters compare lower-cased so Caps Lock and Shift do not change them; every other key exactly. */
function normaliseKey(key: string): string {
  return key.length === 1 ? key.toLowerCase() : key;
}

/**
 * The window's key table: rows tried in order, the first that matches acts.
 * Shift and Alt are looked at only where a row names them.
 */
export function resolveAppKey(event: AppKeyEvent, state: AppKeyState): AppKeyOutcome {
  const k = normaliseKey(event.key);
  const ctrl = event.ctrlKey || event.metaKey;
  const { shiftKey: shift, altKey: alt } = event;

  if (ctrl && k === 'k') {
    return event.target === 'editable' ? IGNORED : act({ type: 'toggleCommandPalette' });
  }
  if (ctrl && k === 'f') return act({ type: 'toggleSearch' });
  if ((k === '?' || (k === '/' && shift)) && !isFieldKind(event.target))
    return act({ type: 'toggleShortcuts' });
  if (ctrl && shift && k === 'h') return act({ type: 'toggleHistory' });
  if (ctrl && shift && k === 'i') return act({ type: 'toggleAiSettings' });
  if (ctrl && !shift && !alt && k === 'j') {
    return state.selectedCount === 1 ? act({ type: 'openAiPopover' }) : swallow;
  }
  if (ctrl && alt && k === 't') return act({ type: 'newDocumentTab' });
  if (ctrl && alt && k === 'w') return act({ type: 'closeActiveTab' });

  if (isFieldKind(event.target)) return IGNORED;

  if (ctrl) {
    if (k === 'a') return act({ type: 'selectAll' });
    if (k === 'z' && !shift) return act({ type: 'undo' });
    if (k === 'y' || (k === 'z' && shift)) return act({ type: 'redo' });
    if (k === 's') return act({ type: 'saveDocument' });
    if (k === 'o') return act({ type: 'openDocumentFromDisk' });
    if (k === 'n') return act({ type: 'newDocumentTab' });
    if (k === '0') return act({ type: 'fitAll' });
    if (k === '=' || k === '+' || k === '-') {
      const factor = k === '-' ? 1 / KEY_ZOOM_FACTOR : KEY_ZOOM_FACTOR;
      return act({ type: 'zoomAt', x: state.viewportWidth / 2, y: state.viewportHeight / 2, factor });
    }
  }
  if (k === 'Escape') {
    const action: AppKeyAction = state.commandPaletteOpen
      ? { type: 'closeCommandPalette' }
      : { type: 'clearSelection' };
    return { action, preventDefault: false };
  }

  const id = state.primaryId;
  if (id === null || !state.primaryExists) return IGNORED;

  if (k === 'Tab') {
    if (!shift) return act({ type: 'addChild', id });
    return id === state.rootId ? swallow : act({ type: 'addParent', id });
  }
  if (k === 'Enter') return act({ type: 'addSibling', id });
  if (k === 'F2' || k === ' ') return act({ type: 'startEdit', id });
  if (k === 'Delete' || k === 'Backspace') return act({ type: 'deleteWithAnimation' });
  if (ctrl && k === '.') return act({ type: 'toggleCollapseAnimated', id });
  if (ctrl && shift && k === 'm') return act({ type: 'openNote', id });
  if (ctrl && k === 'e') return act({ type: 'centerOnNode', id });

  const direction = Object.hasOwn(ARROWS, k) ? ARROWS[k] : undefined;
  if (direction) {
    const found = findNodeInDirection(state.layout, id, direction, state.visibleNodeIds);
    return found === undefined ? swallow : act({ type: 'select', id: found, additive: shift });
  }
  return IGNORED;
}
