import type { Command } from '../../canvas/editor/command';
import type { Editor } from '../../canvas/editor/editor';
import { createEditorCanvas } from '../../canvas/editor/editorCanvas';
import { globalTimers, type EditorTimers } from '../../canvas/editor/timers';
import { createUiStore } from '../../canvas/editor/uiStore';
import type { LayoutResult } from '../../layout';
import { useDocStore, type DocStore } from '../../model';
import { autosaveLinkFor } from '../../storage/autosave';
import { chooseFileBackend } from '../../storage/files/chooseFileBackend';
import type { FileBackend } from '../../storage/files/fileBackend';
import { imageIntake } from '../../storage/images';
import { recentFiles } from '../../storage/recent';
import { desktopClipboardText } from '../../storage/shell/clipboard';
import { snapshotStore } from '../../storage/snapshots';
import { COMMANDS } from '../commands/registry';
import { createDocumentFlows, pageFlowDependencies } from '../flows/documentFlows';
import type { LaterSeams } from '../flows/flowDependencies';
import { createThemePreference } from '../theme/useThemePreference';

export interface EditorOptions {
  store?: DocStore;
  /** Services in place of the page's own (local storage, image intake) or of the stand-ins. */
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
  const storageSeams = {
    recent: recentFiles,
    snapshots: snapshotStore,
    autosave: autosaveLinkFor(store),
    images: imageIntake,
    clipboardText: desktopClipboardText,
  };
  return {
    store,
    ui,
    view,
    canvas,
    timers,
    flows: createDocumentFlows(pageFlowDependencies(store, files, { ...storageSeams, ...options.seams }), {
      ui,
      view,
    }),
    theme: createThemePreference(),
    commands: options.commands ?? COMMANDS,
  };
}
