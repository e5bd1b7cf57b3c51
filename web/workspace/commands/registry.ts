// Every command of the editor, in the key table's match order: the first command whose keys match a
// key press acts. Commands are grouped by the scope of their keys; the first command whose scope the
// press does not meet ends the handling (a dialog over the map, then typing in a field, then having no
// primary topic).
import type { Command } from '../../canvas/editor/command';
import {
  addChildCommand,
  addParentCommand,
  addSiblingCommand,
  deleteCommand,
  editTextCommand,
  escapeCommand,
  openNoteCommand,
  redoCommand,
  selectAllCommand,
  toggleCollapseCommand,
  undoCommand,
} from './editCommands';
import {
  closeTabCommand,
  exportCommands,
  newCommand,
  newTabCommand,
  openCommand,
  saveCommand,
} from './fileCommands';
import { navigationCommands } from './navigationCommands';
import {
  aiAssistCommand,
  aiSettingsCommand,
  commandPaletteCommand,
  historyCommand,
  inspectorCommand,
  outlineCommand,
  searchCommand,
  settingsCommand,
  shortcutsCommand,
} from './panelCommands';
import {
  centerCommand,
  fitCommand,
  languageCommand,
  themeCommand,
  zoomInCommand,
  zoomOutCommand,
} from './viewCommands';

export const COMMANDS: readonly Command[] = [
  // Anywhere, text fields and dialogs included.
  commandPaletteCommand,
  searchCommand,
  shortcutsCommand,
  historyCommand,
  aiSettingsCommand,
  aiAssistCommand,
  escapeCommand,
  // Text fields included, but not while a dialog covers the map.
  newTabCommand,
  closeTabCommand,
  // Outside text fields, with no dialog over the map.
  selectAllCommand,
  undoCommand,
  redoCommand,
  saveCommand,
  openCommand,
  newCommand,
  fitCommand,
  zoomInCommand,
  zoomOutCommand,
  // On the primary topic.
  addChildCommand,
  addParentCommand,
  addSiblingCommand,
  editTextCommand,
  deleteCommand,
  toggleCollapseCommand,
  openNoteCommand,
  centerCommand,
  ...navigationCommands,
  // Without keys: the palette, the top bar and the menus start them.
  ...exportCommands,
  themeCommand,
  outlineCommand,
  inspectorCommand,
  languageCommand,
  settingsCommand,
];
