import { getLocale, setLocale, type MessageKey } from '../../i18n';

export type PaletteGroup = 'file' | 'view' | 'command' | 'node';

export type ExportKind = 'png' | 'svg' | 'pdf' | 'markdown' | 'opml';

/** A command as the palette is given it. */
export interface PaletteCommandSpec {
  id: string;
  titleKey: MessageKey;
  /** A message key, or a shortcut shown as written in every language. */
  hintKey?: string;
  /** Taken from the fixed table for its id when absent. */
  group?: PaletteGroup;
  run: () => void;
}

interface FixedCommand {
  id: string;
  titleKey: MessageKey;
  group: PaletteGroup;
  hint?: string;
}

/** The sixteen commands, in the order the palette lists them. */
export const PALETTE_COMMANDS: readonly FixedCommand[] = [
  { id: 'new', titleKey: 'cmd.newDoc', group: 'file', hint: 'Ctrl+N' },
  { id: 'open', titleKey: 'cmd.openFile', group: 'file', hint: 'Ctrl+O' },
  { id: 'save', titleKey: 'cmd.save', group: 'file', hint: 'Ctrl+S' },
  { id: 'export-png', titleKey: 'cmd.exportPng', group: 'file' },
  { id: 'export-svg', titleKey: 'cmd.exportSvg', group: 'file' },
  { id: 'export-pdf', titleKey: 'cmd.exportPdf', group: 'file' },
  { id: 'export-md', titleKey: 'cmd.exportMarkdown', group: 'file' },
  { id: 'export-opml', titleKey: 'cmd.exportOpml', group: 'file' },
  { id: 'fit', titleKey: 'cmd.fitWindow', group: 'view', hint: 'Ctrl+0' },
  { id: 'theme', titleKey: 'cmd.toggleTheme', group: 'view' },
  { id: 'outline', titleKey: 'cmd.toggleOutline', group: 'view' },
  { id: 'inspector', titleKey: 'cmd.toggleInspector', group: 'view' },
  { id: 'history', titleKey: 'cmd.openHistory', group: 'file', hint: 'Ctrl+Shift+H' },
  { id: 'ai-settings', titleKey: 'cmd.aiSettings', group: 'view', hint: 'Ctrl+Shift+I' },
  { id: 'ai-assist', titleKey: 'cmd.aiAssist', group: 'command', hint: 'Ctrl+J' },
  { id: 'lang', titleKey: 'cmd.switchLang', group: 'view' },
];

const FIXED_ORDER = new Map(PALETTE_COMMANDS.map((command, index) => [command.id, index]));
const FIXED_BY_ID = new Map(PALETTE_COMMANDS.map((command) => [command.id, command]));

export function fixedCommandGroup(id: string): PaletteGroup {
  return FIXED_BY_ID.get(id)?.group ?? 'command';
}

/** The given commands in the fixed order; commands it does not know follow in their own order. */
export function inFixedOrder<T extends { id: string }>(commands: readonly T[]): T[] {
  const rank = (id: string) => FIXED_ORDER.get(id) ?? PALETTE_COMMANDS.length;
  return commands
    .map((command, index) => ({ command, index }))
    .sort((a, b) => rank(a.command.id) - rank(b.command.id) || a.index - b.index)
    .map(({ command }) => command);
}

/** What the sixteen commands run; the root hands these in. */
export interface PaletteOperations {
  onNew: () => void;
  onOpen: () => void;
  onSave: () => void;
  onExport: (kind: ExportKind) => void;
  onFit: () => void;
  onToggleTheme: () => void;
  onToggleOutline: () => void;
  onToggleInspector: () => void;
  onOpenHistory: () => void;
  onOpenAiSettings: () => void;
  /** The root opens the assistant only when exactly one topic is selected. */
  onOpenAiPopover: () => void;
  /** The other interface language, unless the root does it itself. */
  onSwitchLang?: () => void;
}

const switchLanguage = () => setLocale(getLocale() === 'zh' ? 'en' : 'zh');

/** The sixteen commands from the operations, for a root that keeps no command registry of its own. */
export function paletteCommands(ops: PaletteOperations): PaletteCommandSpec[] {
  const runs: Record<string, () => void> = {
    new: ops.onNew,
    open: ops.onOpen,
    save: ops.onSave,
    'export-png': () => ops.onExport('png'),
    'export-svg': () => ops.onExport('svg'),
    'export-pdf': () => ops.onExport('pdf'),
    'export-md': () => ops.onExport('markdown'),
    'export-opml': () => ops.onExport('opml'),
    fit: ops.onFit,
    theme: ops.onToggleTheme,
    outline: ops.onToggleOutline,
    inspector: ops.onToggleInspector,
    history: ops.onOpenHistory,
    'ai-settings': ops.onOpenAiSettings,
    'ai-assist': ops.onOpenAiPopover,
    lang: ops.onSwitchLang ?? switchLanguage,
  };
  return PALETTE_COMMANDS.map(({ id, titleKey, group, hint }) => ({
    id,
    titleKey,
    group,
    ...(hint ? { hintKey: hint } : {}),
    run: runs[id],
  }));
}
