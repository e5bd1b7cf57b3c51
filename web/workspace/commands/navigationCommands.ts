// The arrow keys: the nearest shown topic in the pressed direction, added to the selection with Shift.
import type { Command } from '../../canvas/editor/command';
import type { MessageKey } from '../../i18n';
import { findNodeInDirection, type Direction } from '../navigation/findNodeInDirection';
import { onPrimary } from './scopes';

function arrowCommand(direction: Direction, key: string, title: MessageKey, order: number): Command {
  return onPrimary(
    { id: `nav-${direction}`, title, keys: [{ key }], help: { group: 'nav', order } },
    (editor, id, input) => {
      const found = findNodeInDirection(editor.view.layout(), id, direction, editor.view.shownIds());
      if (found !== undefined) editor.store.getState().select(found, input.shiftKey);
    },
  );
}

export const navigationCommands: readonly Command[] = [
  arrowCommand('up', 'ArrowUp', 'shortcuts.navUp', 1),
  arrowCommand('down', 'ArrowDown', 'shortcuts.navDown', 2),
  arrowCommand('left', 'ArrowLeft', 'shortcuts.navLeft', 3),
  arrowCommand('right', 'ArrowRight', 'shortcuts.navRight', 4),
];
