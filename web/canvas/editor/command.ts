// One command of the editor as the registry holds it; the key table, the shortcut help, the top bar and
// the command palette all read the same objects.
import type { MessageKey } from '../../i18n';
import type { Editor } from './editor';
import { isFieldKind, type KeyTargetKind } from './keyTarget';

/**
 * A key with the modifiers it names. A modifier left out is not examined (so Ctrl+Alt+Z is still
 * Ctrl+Z); `false` requires it up. Ctrl stands for Ctrl or Cmd. Letters are written lower-case.
 */
export interface KeyChord {
  key: string;
  ctrl?: true;
  shift?: boolean;
  alt?: boolean;
}

/**
 * Where a command's keys act: anywhere; outside dialogs (text fields included, but not while a dialog
 * covers the map); on the map (outside text fields, and with no dialog over the map); on the map's
 * primary topic. The registry lists commands by scope, and the first command whose scope a key press
 * does not meet ends the handling: these are the key table's gates.
 */
export type KeyScope = 'anywhere' | 'outsideDialogs' | 'map' | 'primaryTopic';

/** What the gates read besides the key's target; each is asked at most once per key. */
export interface KeyGates {
  dialogOpen(): boolean;
  hasPrimaryTopic(): boolean;
}

/** How a command was started: a key toggles what a button or menu entry opens. */
export interface CommandInput {
  via: 'key' | 'menu';
  /** Shift was held with the key (arrows then select additively). */
  shiftKey: boolean;
}

export const MENU_INPUT: CommandInput = { via: 'menu', shiftKey: false };

export type PaletteGroup = 'file' | 'view' | 'command';
export type HelpGroup = 'file' | 'node' | 'richText' | 'undo' | 'view' | 'search' | 'nav' | 'help';

export interface Command {
  id: string;
  /** Its name in the command palette, and in the shortcut help unless `help.label` names it there. */
  title: MessageKey;
  /** Shown after the label in the shortcut help. */
  hint?: MessageKey;
  /** The first chord is the one the help and the palette show. */
  keys?: readonly KeyChord[];
  scope?: KeyScope;
  /** A further condition on its keys, given the editor and what the key was typed into. */
  available?(editor: Editor, target: KeyTargetKind): boolean;
  /** False where the key's own default must still happen. */
  preventDefault?: boolean;
  /** False where a held key acts on its first key-down only: one press, one change. */
  repeats?: boolean;
  run(editor: Editor, input: CommandInput): void;
  /** Listed in the command palette, in `order` within the fixed list. */
  palette?: { group: PaletteGroup; order: number };
  /** A row of the shortcut help, in `order` within its group. */
  help?: { group: HelpGroup; order: number; label?: MessageKey };
}

/** The parts of a key-down event the key table reads. */
export interface KeyPress {
  key: string;
  ctrlKey: boolean;
  metaKey: boolean;
  shiftKey: boolean;
  altKey: boolean;
  /** The key is held down and this key-down is one of its repeats. */
  repeat: boolean;
  target: KeyTargetKind;
}

/** Letters compare lower-cased so Caps Lock and Shift do not change them; every other key exactly. */
export function normaliseKey(key: string): string {
  return key.length === 1 ? key.toLowerCase() : key;
}

export function chordMatches(chord: KeyChord, press: KeyPress): boolean {
  if (normaliseKey(press.key) !== chord.key) return false;
  if (chord.ctrl && !(press.ctrlKey || press.metaKey)) return false;
  if (chord.shift !== undefined && chord.shift !== press.shiftKey) return false;
  if (chord.alt !== undefined && chord.alt !== press.altKey) return false;
  return true;
}

const KEY_CAPS: Readonly<Record<string, string>> = {
  Escape: 'Esc',
  ArrowUp: '↑',
  ArrowDown: '↓',
  ArrowLeft: '←',
  ArrowRight: '→',
  ' ': 'Space',
};

/** The key caps of a chord as the help shows them: "Ctrl" "Shift" "Z". */
export function chordCaps(chord: KeyChord): string[] {
  const caps: string[] = [];
  if (chord.ctrl) caps.push('Ctrl');
  if (chord.alt) caps.push('Alt');
  if (chord.shift) caps.push('Shift');
  const key = Object.hasOwn(KEY_CAPS, chord.key) ? KEY_CAPS[chord.key] : chord.key;
  caps.push(key.length === 1 ? key.toUpperCase() : key);
  return caps;
}

/** The shortcut text of a command ("Ctrl+Shift+H"), the same in every language; none without keys. */
export function shortcutText(command: Command): string | undefined {
  const first = command.keys?.[0];
  return first ? chordCaps(first).join('+') : undefined;
}

/** Whether a key typed into `target` meets the scope. */
export function scopeMet(scope: KeyScope, target: KeyTargetKind, gates: KeyGates): boolean {
  if (scope === 'anywhere') return true;
  if (gates.dialogOpen()) return false;
  if (scope === 'outsideDialogs') return true;
  if (isFieldKind(target)) return false;
  return scope === 'map' || gates.hasPrimaryTopic();
}

/** The palette's commands in their fixed order. */
export function paletteCommands(commands: readonly Command[]): Command[] {
  return commands.filter((c) => c.palette).sort((a, b) => a.palette!.order - b.palette!.order);
}

/** The registry entry with that id; a missing one is a programming error. */
export function commandById(commands: readonly Command[], id: string): Command {
  const command = commands.find((c) => c.id === id);
  if (!command) throw new Error(`no command "${id}"`);
  return command;
}

/** Runs a command from a button or a menu entry. */
export function runCommand(editor: Editor, id: string): void {
  commandById(editor.commands, id).run(editor, MENU_INPUT);
}
