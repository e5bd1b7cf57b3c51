// An editor for tests: a real store, interface state and canvas; flows that only record what was asked.
import { createStore } from 'zustand/vanilla';
import { createDocStore, type DocStore } from '../../../model';
import type { CanvasState } from '../canvasStore';
import type { Command } from '../command';
import type { Editor, EditorFlows, ThemeState } from '../editor';
import { createEditorCanvas } from '../editorCanvas';
import { globalTimers, type EditorTimers } from '../timers';
import { createUiStore } from '../uiStore';

export interface TestEditorOptions {
  store?: DocStore;
  commands?: readonly Command[];
  timers?: EditorTimers;
  canvas?: Partial<CanvasState>;
}

export type TestEditor = Editor & { flowCalls: string[] };

/** A viewport element of a fixed client size, for the view operations. */
export function viewportOfSize(width: number, height: number): HTMLElement {
  return { clientWidth: width, clientHeight: height } as HTMLElement;
}

function recordingFlows(calls: string[]): EditorFlows {
  const record =
    (name: string) =>
    (...args: unknown[]) => {
      calls.push(
        [name, ...args.map((a) => (['string', 'number'].includes(typeof a) ? String(a) : typeof a))].join(
          ' ',
        ),
      );
    };
  const recordAsync =
    (name: string) =>
    async (...args: unknown[]) =>
      record(name)(...args);
  return {
    newDocumentTab: record('newDocumentTab'),
    openDocumentFromDisk: recordAsync('openDocumentFromDisk'),
    openRecentDocument: record('openRecentDocument'),
    saveDocument: recordAsync('saveDocument'),
    importDocument: recordAsync('importDocument'),
    exportDocument: recordAsync('exportDocument'),
    restoreSnapshot: record('restoreSnapshot'),
    closeTab: record('closeTab'),
    closeActiveTab: record('closeActiveTab'),
    loadSample: record('loadSample'),
    loadStress: record('loadStress'),
    handleImagePaste: recordAsync('handleImagePaste'),
    readDesktopClipboardText: async () => null,
    requestLink: record('requestLink'),
    insertLink: record('insertLink'),
  };
}

export function testEditor(options: TestEditorOptions = {}): TestEditor {
  const store = options.store ?? createDocStore();
  const timers = options.timers ?? globalTimers;
  const flowCalls: string[] = [];
  const { canvas, view } = createEditorCanvas(store, timers, options.canvas);
  const theme = createStore<ThemeState>()((set, get) => ({
    pref: 'system',
    setPreference: (pref) => set({ pref }),
    toggle: () => set({ pref: get().pref === 'dark' ? 'light' : 'dark' }),
  }));
  return {
    store,
    ui: createUiStore(),
    view,
    canvas,
    timers,
    flows: recordingFlows(flowCalls),
    theme,
    commands: options.commands ?? [],
    flowCalls,
  };
}
