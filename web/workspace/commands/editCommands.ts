// Commands that edit the document or the selection.
import type { Command } from '../../canvas/editor/command';
import { notInField, onPrimary, revealIf } from './scopes';

export const selectAllCommand: Command = {
  id: 'select-all',
  title: 'shortcuts.selectAll',
  keys: [{ key: 'a', ctrl: true }],
  scope: 'map',
  run: (editor) => editor.store.getState().selectAll(),
  help: { group: 'undo', order: 3 },
};

export const undoCommand: Command = {
  id: 'undo',
  title: 'shortcuts.undo',
  keys: [{ key: 'z', ctrl: true, shift: false }],
  scope: 'map',
  run: (editor) => editor.store.getState().undo(),
  help: { group: 'undo', order: 1 },
};

export const redoCommand: Command = {
  id: 'redo',
  title: 'shortcuts.redo',
  hint: 'shortcuts.redoHint',
  keys: [
    { key: 'z', ctrl: true, shift: true },
    { key: 'y', ctrl: true },
  ],
  scope: 'map',
  run: (editor) => editor.store.getState().redo(),
  help: { group: 'undo', order: 2 },
};

export const escapeCommand: Command = {
  id: 'escape',
  title: 'shortcuts.escape',
  keys: [{ key: 'Escape' }],
  // It acts over a dialog too: the settings dialog closes on Escape and leaves it to the page as well.
  scope: 'anywhere',
  available: notInField,
  // Escape keeps its default: dialogs that close on it without stopping it still see it.
  preventDefault: false,
  run: (editor) => {
    if (editor.ui.getState().commandPaletteOpen) editor.ui.getState().close('commandPalette');
    else editor.store.getState().select(null);
  },
  help: { group: 'node', order: 5 },
};

export const addChildCommand = onPrimary(
  {
    id: 'add-child',
    title: 'shortcuts.addChild',
    keys: [{ key: 'Tab', shift: false }],
    help: { group: 'node', order: 1 },
  },
  (editor, id) => revealIf(editor, editor.store.getState().addChild(id)),
);

export const addParentCommand = onPrimary(
  {
    id: 'add-parent',
    title: 'shortcuts.addParent',
    keys: [{ key: 'Tab', shift: true }],
    help: { group: 'node', order: 3 },
  },
  // The main root gets no parent, yet the key is still taken. A floating topic gets none either;
  // it is brought into view.
  (editor, id) => {
    if (id !== editor.store.getState().doc.rootId) revealIf(editor, editor.store.getState().addParent(id));
  },
);

export const addSiblingCommand = onPrimary(
  {
    id: 'add-sibling',
    title: 'shortcuts.addSibling',
    keys: [{ key: 'Enter' }],
    help: { group: 'node', order: 2 },
  },
  (editor, id) => revealIf(editor, editor.store.getState().addSibling(id)),
);

export const editTextCommand = onPrimary(
  {
    id: 'edit-text',
    title: 'shortcuts.editText',
    hint: 'shortcuts.editTextHint',
    keys: [{ key: 'F2' }, { key: ' ' }],
    help: { group: 'node', order: 4 },
  },
  (editor, id) => editor.store.getState().startEdit(id),
);

export const deleteCommand = onPrimary(
  {
    id: 'delete',
    title: 'shortcuts.deleteNode',
    keys: [{ key: 'Delete' }, { key: 'Backspace' }],
    // A held key removes the selection once; each further press removes what is selected then.
    repeats: false,
    help: { group: 'node', order: 6 },
  },
  (editor) => editor.canvas.deleteWithAnimation(),
);

export const toggleCollapseCommand = onPrimary(
  {
    id: 'toggle-collapse',
    title: 'shortcuts.toggleCollapse',
    keys: [{ key: '.', ctrl: true }],
    help: { group: 'node', order: 7 },
  },
  (editor, id) => editor.canvas.toggleCollapseAnimated(id),
);

export const openNoteCommand = onPrimary(
  {
    id: 'open-note',
    title: 'shortcuts.openNote',
    keys: [{ key: 'm', ctrl: true, shift: true }],
    help: { group: 'search', order: 5 },
  },
  (editor, id) => editor.ui.getState().openNote(id),
);
