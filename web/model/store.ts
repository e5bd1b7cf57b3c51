import { create } from 'zustand';
import { editActions } from './actions/editPlans';
import type { EditContext, EditOutcome } from './actions/plan';
import { createDocument } from './document';
import { attachDirtyRule } from './dirtyRule';
import {
  applyHistoryPatches,
  emptyHistory,
  pushHistory,
  recordChange,
  recordComputedChange,
  type Patch,
} from './history';
import { generateSample } from './sample';
import { touchDocument } from './tree';
import type { DocData, DocState } from './storeTypes';
import {
  closeTabState,
  documentForTab,
  loadDocState,
  markSavedState,
  openTabState,
  switchTabState,
} from './tabs';
import { t } from '../i18n';
import type { MapDocument } from './types';

function initialData(given: MapDocument): DocData {
  const doc = documentForTab(given);
  return {
    doc,
    selectedIds: new Set([doc.rootId]),
    editingId: null,
    history: emptyHistory(),
    tabs: [{ id: doc.id, title: doc.title, dirty: false }],
    activeDocId: doc.id,
    tabCache: new Map(),
  };
}

/** A step the patch library refuses is dropped from the history instead of breaking the page. */
function applyOrNull(doc: MapDocument, patches: readonly Patch[]): MapDocument | null {
  try {
    return applyHistoryPatches(doc, patches);
  } catch (error) {
    console.warn('[history] step could not be applied and was dropped:', error);
    return null;
  }
}

/** A store holding `doc` in one tab, its root selected, with the dirty and title rule attached. */
export function createDocStore(doc: MapDocument = generateSample()) {
  const store = create<DocState>()((set, get) => {
    const context = (): EditContext => {
      const { doc: current, selectedIds } = get();
      return { doc: current, selectedIds, now: Date.now() };
    };

    // The one path of every document edit: refusals change nothing, an edit that alters nothing
    // keeps the same document and records nothing, anything else is one entry in one state change.
    const perform = <R>(plan: (ctx: EditContext) => EditOutcome<R>): R => {
      const ctx = context();
      const outcome = plan(ctx);
      if (outcome.refused) return outcome.result;
      const { next, entry } = outcome.change
        ? recordComputedChange(ctx.doc, outcome.kind, outcome.change, outcome.nodeId, ctx.now)
        : recordChange(ctx.doc, outcome.kind, outcome.edit, outcome.nodeId, ctx.now);
      if (!entry) return outcome.result;
      const change: Partial<DocData> = { doc: next, history: pushHistory(get().history, entry) };
      if (outcome.selectedIds) change.selectedIds = new Set(outcome.selectedIds);
      if (outcome.editingId !== undefined) change.editingId = outcome.editingId;
      set(change);
      return outcome.result;
    };

    return {
      ...initialData(doc),

      undo: () => {
        const { doc: current, history } = get();
        const entry = history.undo.at(-1);
        if (!entry) return;
        const undo = history.undo.slice(0, -1);
        const previous = applyOrNull(current, entry.inverse);
        if (!previous) {
          set({ history: { undo, redo: history.redo }, editingId: null });
          return;
        }
        set({ doc: previous, history: { undo, redo: [...history.redo, entry] }, editingId: null });
      },
      redo: () => {
        const { doc: current, history } = get();
        const entry = history.redo.at(-1);
        if (!entry) return;
        const redo = history.redo.slice(0, -1);
        const next = applyOrNull(current, entry.patches);
        if (!next) {
          set({ history: { undo: history.undo, redo }, editingId: null });
          return;
        }
        set({ doc: next, history: { undo: [...history.undo, entry], redo }, editingId: null });
      },
      canUndo: () => get().history.undo.length > 0,
      canRedo: () => get().history.redo.length > 0,

      openTab: (next) => set(openTabState(get(), next)),
      switchTab: (id) => {
        const change = switchTabState(get(), id);
        if (change) set(change);
      },
      closeTab: (id) => {
        const change = closeTabState(get(), id);
        if (change) set(change);
      },
      renameTab: (id, title) => {
        const state = get();
        const at = state.tabs.findIndex((tab) => tab.id === id);
        if (at < 0) return;
        const newTitle = title.trim() || t('common.unnamed');
        const tabs = state.tabs.with(at, { ...state.tabs[at], title: newTitle });
        const now = Date.now();
        if (id === state.activeDocId) {
          // Recorded even for the same title: the update time changes, so the tab turns dirty.
          const { next, entry } = recordChange(
            state.doc,
            'rename-doc',
            (d) => {
              d.title = newTitle;
              touchDocument(d, now);
            },
            undefined,
            now,
          );
          set({ tabs, doc: next, history: entry ? pushHistory(state.history, entry) : state.history });
          return;
        }
        const cached = state.tabCache.get(id);
        if (!cached) {
          set({ tabs });
          return;
        }
        const renamed: MapDocument = {
          ...cached.doc,
          title: newTitle,
          meta: { ...cached.doc.meta, updatedAt: now },
        };
        const tabCache = new Map(state.tabCache).set(id, { ...cached, doc: renamed });
        set({ tabs, tabCache });
      },
      markSaved: (id) => {
        const change = markSavedState(get(), id);
        if (change) set(change);
      },
      loadDoc: (next) => set(loadDocState(get(), next)),
      newDoc: () => {
        const fresh = createDocument(t('common.newDoc'));
        set({
          ...openTabState(get(), fresh),
          selectedIds: new Set([fresh.rootId]),
          editingId: fresh.rootId,
        });
      },
      loadSample: () => set(loadDocState(get(), generateSample())),
      loadStress: async (count) => {
        const tabAtStart = get().activeDocId;
        try {
          const { generateStress } = await import('./stress');
          const stress = generateStress(count);
          // The user may have moved on to another tab meanwhile: never overwrite that one.
          if (get().activeDocId !== tabAtStart) return;
          set(loadDocState(get(), stress));
        } catch (error) {
          console.warn('[loadStress] failed:', error);
        }
      },

      selectedId: () => {
        let last: string | null = null;
        for (const id of get().selectedIds) last = id;
        return last;
      },
      isSelected: (id) => get().selectedIds.has(id),
      select: (id, additive = false) => {
        let selectedIds: Set<string>;
        if (id === null) selectedIds = new Set();
        else if (!additive) selectedIds = new Set([id]);
        else {
          selectedIds = new Set(get().selectedIds);
          if (selectedIds.has(id)) selectedIds.delete(id);
          else selectedIds.add(id);
        }
        set({ selectedIds, editingId: null });
      },
      selectMany: (ids) => set({ selectedIds: new Set(ids), editingId: null }),
      selectAll: () => set({ selectedIds: new Set(Object.keys(get().doc.nodes)), editingId: null }),
      startEdit: (id) => set({ selectedIds: new Set([id]), editingId: id }),
      endEdit: () => {
        if (get().editingId !== null) set({ editingId: null });
      },

      ...editActions(perform),
    };
  });
  attachDirtyRule(store);
  return store;
}

export type DocStore = ReturnType<typeof createDocStore>;

/** The application store, starting with the sample in the language detected at load. */
export const useDocStore: DocStore = createDocStore();
