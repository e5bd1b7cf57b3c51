// A real store and real document codec, with every other service recording what the flows asked of it.
import { vi } from 'vitest';
import { setLocale, t } from '../../i18n';
import { createDocStore, createDocument, parseDocument, serializeDocument } from '../../model';
import type { MapDocument } from '../../model/types';
import type { FileBackend } from '../../storage/files/fileBackend';
import { createExportProgress } from './exportProgress';
import type { FlowDependencies } from './flowDependencies';

export interface FlowTestSetup {
  deps: FlowDependencies<string>;
  store: ReturnType<typeof createDocStore>;
  files: { [K in keyof FileBackend]: ReturnType<typeof vi.fn<FileBackend[K]>> };
  /** The later Parts' steps in the order the flows took them. */
  steps: string[];
  alerts: string[];
  confirms: string[];
  recentCache: Map<string, MapDocument>;
}

export function setupFlows(first: MapDocument = createDocument('Plan')): FlowTestSetup {
  setLocale('en');
  const store = createDocStore(first);
  const steps: string[] = [];
  const alerts: string[] = [];
  const confirms: string[] = [];
  const recentCache = new Map<string, MapDocument>();
  const files = {
    openTextFile: vi.fn<FileBackend['openTextFile']>(async () => null),
    openBinaryFile: vi.fn<FileBackend['openBinaryFile']>(async () => null),
    saveTextFile: vi.fn<FileBackend['saveTextFile']>(async () => false),
    saveBinaryFile: vi.fn<FileBackend['saveBinaryFile']>(async () => false),
    documentOpened: vi.fn<FileBackend['documentOpened']>(),
  };
  const deps: FlowDependencies<string> = {
    store,
    files,
    codec: { parseDocument, serializeDocument },
    t,
    alert: (message) => void alerts.push(message),
    confirm: vi.fn((message: string) => {
      confirms.push(message);
      return true;
    }),
    notifyRecentChanged: () => void steps.push('recent-changed'),
    isDarkTheme: () => false,
    afterDrawing: (task) => task(),
    preparePictures: async () => {},
    exportProgress: createExportProgress(),
    recent: {
      recordRecent: async (doc, name, source) =>
        void steps.push(`recent ${doc.id === store.getState().doc.id ? 'active' : doc.id} ${name} ${source}`),
      loadRecentDocument: (id) => recentCache.get(id) ?? null,
    },
    snapshots: { takeSnapshot: (_doc, reason) => void steps.push(`snapshot ${reason}`) },
    autosave: { clear: () => void steps.push('autosave-clear') },
    importers: null,
    exporters: null,
    images: { imageFromClipboard: async () => null, imageFromDesktopClipboard: async () => null },
    clipboardText: { readDesktopClipboardText: async () => null },
  };
  return { deps, store, files, steps, alerts, confirms, recentCache };
}

/** A promise and the means to settle it, for a dialog the test keeps open. */
export function deferred<T>() {
  let resolve!: (value: T) => void;
  let reject!: (reason: unknown) => void;
  const promise = new Promise<T>((res, rej) => {
    resolve = res;
    reject = rej;
  });
  return { promise, resolve, reject };
}

/** Makes the active tab dirty by one recorded edit. */
export function editActive(store: FlowTestSetup['store'], text = 'edited'): void {
  const { doc, rename } = store.getState();
  rename(doc.rootId, text);
}
