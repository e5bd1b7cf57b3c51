import {
  MENU_INPUT,
  paletteCommands,
  shortcutText,
  type PaletteGroup as CommandGroup,
} from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import type { MessageKey } from '../../i18n';

export type PaletteGroup = CommandGroup | 'node';

/** A command as the palette is given it. */
export interface PaletteCommandSpec {
  id: string;
  titleKey: MessageKey;
  /** The shortcut, shown as written in every language. */
  hint?: string;
  group: PaletteGroup;
  run: () => void;
}

/** The registry's palette entries in their order, each run as a menu entry would run it. */
export function paletteCommandSpecs(editor: Editor): PaletteCommandSpec[] {
  return paletteCommands(editor.commands).map((command) => {
    const hint = shortcutText(command);
    return {
      id: command.id,
      titleKey: command.title,
      group: command.palette!.group,
      ...(hint ? { hint } : {}),
      run: () => command.run(editor, MENU_INPUT),
    };
  });
}
