// The palette's sixteen commands as registry entries that record what ran, for the palette's own tests.
import type { Command, KeyChord, PaletteGroup } from '../../../canvas/editor/command';
import { testEditor } from '../../../canvas/editor/testing/testEditor';
import type { MessageKey } from '../../../i18n';
import { paletteCommandSpecs, type PaletteCommandSpec } from '../paletteCommands';

const TABLE: [string, PaletteGroup, MessageKey, KeyChord?][] = [
  ['new', 'file', 'cmd.newDoc', { key: 'n', ctrl: true }],
  ['open', 'file', 'cmd.openFile', { key: 'o', ctrl: true }],
  ['save', 'file', 'cmd.save', { key: 's', ctrl: true }],
  ['export-png', 'file', 'cmd.exportPng'],
  ['export-svg', 'file', 'cmd.exportSvg'],
  ['export-pdf', 'file', 'cmd.exportPdf'],
  ['export-md', 'file', 'cmd.exportMarkdown'],
  ['export-opml', 'file', 'cmd.exportOpml'],
  ['fit', 'view', 'cmd.fitWindow', { key: '0', ctrl: true }],
  ['theme', 'view', 'cmd.toggleTheme'],
  ['outline', 'view', 'cmd.toggleOutline'],
  ['inspector', 'view', 'cmd.toggleInspector'],
  ['history', 'file', 'cmd.openHistory', { key: 'h', ctrl: true, shift: true }],
  ['ai-settings', 'view', 'cmd.aiSettings', { key: 'i', ctrl: true, shift: true }],
  ['ai-assist', 'command', 'cmd.aiAssist', { key: 'j', ctrl: true }],
  ['lang', 'view', 'cmd.switchLang'],
];

/** The sixteen as registry entries; each run adds its id to `ran`. */
export function sixteenCommands(ran: string[]): Command[] {
  return TABLE.map(([id, group, title, chord], index) => ({
    id,
    title,
    ...(chord ? { keys: [chord] } : {}),
    run: () => void ran.push(id),
    palette: { group, order: index + 1 },
  }));
}

export function paletteSpecsOf(commands: readonly Command[]): PaletteCommandSpec[] {
  return paletteCommandSpecs(testEditor({ commands }));
}
