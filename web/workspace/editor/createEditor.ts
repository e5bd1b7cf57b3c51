import type { Command } from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import { createEditorCanvas } from '../../canvas/editor/editorCanvas';
import { globalTimers, type EditorTimers } from '../../canvas/editor/timers';
import { createUiStore } from '../../canvas/editor/uiStore';
import type { LayoutResult } from '../../layout';
import { useDocStore, type DocStore } from '../../model';
import { chooseFileBackend } from '../../storage/files/chooseFileBackend';
import type { FileBackend } from '../../storage/files/fileBackend';
import { COMMANDS } from '../commands/registry';
import { createDocumentFlows, pageFlowDependencies } from '../flows/documentFlows';
import type { LaterSeams } from '../flows/flowDependencies';
import { createThemePreference } from '../theme/useThemePreference';

export interface EditorOptions {
  store?: DocStore;
  /** The later Parts' services; missing ones keep their stand-ins. */
  seams?: Partial<LaterSeams<LayoutResult>>;
  files?: FileBackend;
  timers?: EditorTimers;
  commands?: readonly Command[];
}

/** The one editor of the page: the store, the interface state, the canvas, the flows and the commands. */
export function createEditor(options: EditorOptions = {}): Editor {
  const store = options.store ?? useDocStore;
  const timers = options.timers ?? globalTimers;
  const files = options.files ?? chooseFileBackend();
  const ui = createUiStore();
  const { canvas, view } = createEditorCanvas(store, timers);
  return {
    store,
    ui,
    view,
    canvas,
    timers,
    flows: createDocumentFlows(pageFlowDependencies(store, files, options.seams), { ui, view }),
    theme: createThemePreference(),
    commands: options.commands ?? COMMANDS,
  };
}
