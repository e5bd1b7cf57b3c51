// Commands of the view: fitting, zooming, centring, the theme and the language.
import type { Command } from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import { getLocale, setLocale } from '../../i18n';
import { onPrimary } from './scopes';

export const KEY_ZOOM_FACTOR = 1.15;

function zoomAtCentre(editor: Editor, factor: number): void {
  const { w, h } = editor.view.size();
  editor.view.zoomAt(w / 2, h / 2, factor);
}

export const fitCommand: Command = {
  id: 'fit',
  title: 'cmd.fitWindow',
  keys: [{ key: '0', ctrl: true }],
  scope: 'map',
  run: (editor) => editor.view.fitAll(),
  palette: { group: 'view', order: 9 },
  help: { group: 'view', order: 1, label: 'shortcuts.fitWindow' },
};

export const zoomInCommand: Command = {
  id: 'zoom-in',
  title: 'shortcuts.zoomIn',
  hint: 'shortcuts.zoomInHint',
  keys: [
    { key: '+', ctrl: true },
    { key: '=', ctrl: true },
  ],
  scope: 'map',
  run: (editor) => zoomAtCentre(editor, KEY_ZOOM_FACTOR),
  help: { group: 'view', order: 2 },
};

export const zoomOutCommand: Command = {
  id: 'zoom-out',
  title: 'shortcuts.zoomOut',
  keys: [{ key: '-', ctrl: true }],
  scope: 'map',
  run: (editor) => zoomAtCentre(editor, 1 / KEY_ZOOM_FACTOR),
  help: { group: 'view', order: 3 },
};

export const centerCommand = onPrimary(
  {
    id: 'center',
    title: 'shortcuts.centerFocus',
    keys: [{ key: 'e', ctrl: true }],
    help: { group: 'view', order: 4 },
  },
  (editor, id) => editor.view.centerOnNode(id),
);

export const themeCommand: Command = {
  id: 'theme',
  title: 'cmd.toggleTheme',
  run: (editor) => editor.theme.getState().toggle(),
  palette: { group: 'view', order: 10 },
};

export const languageCommand: Command = {
  id: 'lang',
  title: 'cmd.switchLang',
  run: () => setLocale(getLocale() === 'zh' ? 'en' : 'zh'),
  palette: { group: 'view', order: 16 },
};
