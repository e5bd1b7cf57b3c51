import type { Command, CommandInput, KeyScope } from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import { isFieldKind, type KeyTargetKind } from '../../canvas/editor/keyTarget';
import { primaryTopicOf } from '../../canvas/editor/selection';
import type { UiPanel } from '../../canvas/editor/uiStore';

/** The primary topic when it is still in the document, else null. */
export function primaryTopic(editor: Editor): string | null {
  return primaryTopicOf(editor.store.getState());
}

export const notInField = (_editor: Editor, target: KeyTargetKind) => !isFieldKind(target);

/**
 * A panel or dialog flag: its key toggles it; a button or menu entry opens it, or toggles it as well
 * where the panel's own button flips it.
 */
export function panelRun(panel: UiPanel, fromMenu: 'open' | 'toggle' = 'open') {
  return (editor: Editor, input: CommandInput) => {
    if (input.via === 'key' || fromMenu === 'toggle') editor.ui.getState().toggle(panel);
    else editor.ui.getState().open(panel);
  };
}

/** A command that acts on the primary topic; its keys need one. */
export function onPrimary(
  fields: Omit<Command, 'run' | 'scope'>,
  run: (editor: Editor, id: string, input: CommandInput) => void,
): Command {
  const scope: KeyScope = 'primaryTopic';
  return {
    ...fields,
    scope,
    run: (editor, input) => {
      const id = primaryTopic(editor);
      if (id !== null) run(editor, id, input);
    },
  };
}

/** Topics added by a key are brought into view once they have a place. */
export function revealIf(editor: Editor, id: string | null): void {
  if (id) editor.view.reveal(id);
}
