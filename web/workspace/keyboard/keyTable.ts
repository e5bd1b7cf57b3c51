import {
  chordMatches,
  scopeMet,
  type Command,
  type KeyGates,
  type KeyPress,
} from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import { classifyKeyTarget } from '../../canvas/editor/keyTarget';
import { keyName } from '../../canvas/keys/keyName';
import { dialogOpen } from '../../canvas/editor/uiStore';
import { primaryTopic } from '../commands/scopes';

/**
 * The window's key table: the registry's commands tried in order, the first whose keys match and that is
 * available acts. The first command whose scope the press does not meet ends the search, so over an open
 * dialog only the keys that toggle panels and dialogs (and Escape) act. A held key that must not repeat
 * its command is no one else's either.
 */
export function resolveKey(commands: readonly Command[], press: KeyPress, editor: Editor): Command | null {
  let covered: boolean | undefined;
  let primary: boolean | undefined;
  const gates: KeyGates = {
    dialogOpen: () => (covered ??= dialogOpen(editor.ui.getState())),
    hasPrimaryTopic: () => (primary ??= primaryTopic(editor) !== null),
  };
  for (const command of commands) {
    if (!command.keys) continue;
    if (!scopeMet(command.scope ?? 'anywhere', press.target, gates)) return null;
    if (!command.keys.some((chord) => chordMatches(chord, press))) continue;
    if (command.available && !command.available(editor, press.target)) continue;
    return press.repeat && command.repeats === false ? null : command;
  }
  return null;
}

export function keyPressOf(event: KeyboardEvent): KeyPress {
  return {
    key: keyName(event),
    ctrlKey: event.ctrlKey,
    metaKey: event.metaKey,
    shiftKey: event.shiftKey,
    altKey: event.altKey,
    repeat: event.repeat,
    target: classifyKeyTarget(event.target),
  };
}

/** Resolves one window key-down against the table and runs what it finds; unmatched keys keep their default. */
export function handleAppKeyDown(event: KeyboardEvent, editor: Editor): void {
  const command = resolveKey(editor.commands, keyPressOf(event), editor);
  if (!command) return;
  if (command.preventDefault !== false) event.preventDefault();
  command.run(editor, { via: 'key', shiftKey: event.shiftKey });
}
