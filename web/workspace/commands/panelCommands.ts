// Commands that open and close the panels, dialogs and popovers.
import type { Command } from '../../canvas/editor/command';
import { notInField, panelRun } from './scopes';

export const commandPaletteCommand: Command = {
  id: 'command-palette',
  title: 'shortcuts.cmdPalette',
  hint: 'shortcuts.cmdPaletteHint',
  keys: [{ key: 'k', ctrl: true }],
  scope: 'anywhere',
  // In editable text Ctrl+K belongs to the topic editor (a link); the table does nothing there.
  available: (_editor, target) => target !== 'editable',
  run: panelRun('commandPalette'),
  help: { group: 'search', order: 4 },
};

export const searchCommand: Command = {
  id: 'search',
  title: 'shortcuts.search',
  keys: [{ key: 'f', ctrl: true }],
  scope: 'anywhere',
  run: panelRun('search', 'toggle'),
  help: { group: 'search', order: 1 },
};

export const shortcutsCommand: Command = {
  id: 'shortcuts',
  title: 'shortcuts.openHelp',
  hint: 'shortcuts.openHelpHint',
  keys: [{ key: '?' }, { key: '/', shift: true }],
  scope: 'anywhere',
  available: notInField,
  run: panelRun('shortcuts'),
  help: { group: 'help', order: 1 },
};

export const historyCommand: Command = {
  id: 'history',
  title: 'cmd.openHistory',
  keys: [{ key: 'h', ctrl: true, shift: true }],
  scope: 'anywhere',
  run: panelRun('history'),
  palette: { group: 'file', order: 13 },
  help: { group: 'search', order: 6, label: 'shortcuts.openHistory' },
};

export const aiSettingsCommand: Command = {
  id: 'ai-settings',
  title: 'cmd.aiSettings',
  keys: [{ key: 'i', ctrl: true, shift: true }],
  scope: 'anywhere',
  run: panelRun('aiSettings'),
  palette: { group: 'view', order: 14 },
  help: { group: 'search', order: 7, label: 'shortcuts.openAiSettings' },
};

export const aiAssistCommand: Command = {
  id: 'ai-assist',
  title: 'cmd.aiAssist',
  keys: [{ key: 'j', ctrl: true, shift: false, alt: false }],
  scope: 'anywhere',
  // The assistant works on exactly one topic; otherwise nothing opens (the key is still taken).
  run: (editor) => {
    if (editor.store.getState().selectedIds.size === 1) editor.ui.getState().open('aiPopover');
  },
  palette: { group: 'command', order: 15 },
  help: { group: 'search', order: 8, label: 'shortcuts.aiAssist' },
};

export const outlineCommand: Command = {
  id: 'outline',
  title: 'cmd.toggleOutline',
  run: panelRun('outline', 'toggle'),
  palette: { group: 'view', order: 11 },
};

export const inspectorCommand: Command = {
  id: 'inspector',
  title: 'cmd.toggleInspector',
  run: panelRun('inspector', 'toggle'),
  palette: { group: 'view', order: 12 },
};

export const settingsCommand: Command = {
  id: 'settings',
  title: 'topbar.settings.tooltip',
  run: panelRun('settings'),
};
