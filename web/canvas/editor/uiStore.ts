// Which panels, dialogs and popovers are open: the interface state that is not document state.
import { createStore, type StoreApi } from 'zustand/vanilla';
import { dialogHoldsKeyboard } from '../dialog/useDialogFocus';
import { nextSearchIndex, prevSearchIndex } from '../topics/searchHits';

/** An open link editor: the topic, the text selected in its editor and where the editor opens. */
export interface LinkRequest {
  nodeId: string;
  selectedText: string;
  pos: { left: number; top: number };
}

export interface UiFlags {
  outlineOpen: boolean;
  inspectorOpen: boolean;
  commandPaletteOpen: boolean;
  settingsOpen: boolean;
  shortcutsOpen: boolean;
  historyOpen: boolean;
  aiSettingsOpen: boolean;
  aiPopoverOpen: boolean;
  searchOpen: boolean;
}

export type UiPanel =
  | 'outline'
  | 'inspector'
  | 'commandPalette'
  | 'settings'
  | 'shortcuts'
  | 'history'
  | 'aiSettings'
  | 'aiPopover'
  | 'search';

export const PANEL_FLAG: Readonly<Record<UiPanel, keyof UiFlags>> = {
  outline: 'outlineOpen',
  inspector: 'inspectorOpen',
  commandPalette: 'commandPaletteOpen',
  settings: 'settingsOpen',
  shortcuts: 'shortcutsOpen',
  history: 'historyOpen',
  aiSettings: 'aiSettingsOpen',
  aiPopover: 'aiPopoverOpen',
  search: 'searchOpen',
};

/**
 * The dialogs that cover the map: while one is open, the map's keys do not act. So do the note popover
 * and the link editor while they are drawn (a note whose topic has no place yet draws nothing).
 */
const DIALOG_FLAGS = [
  'settingsOpen',
  'shortcutsOpen',
  'historyOpen',
  'aiSettingsOpen',
  'aiPopoverOpen',
] as const;

export function dialogOpen(flags: UiFlags): boolean {
  return DIALOG_FLAGS.some((flag) => flags[flag]) || dialogHoldsKeyboard();
}

export interface UiData extends UiFlags {
  searchQuery: string;
  /** Position of the current hit within the search hits. */
  searchIndex: number;
  /** The topic whose note popover is open. */
  noteNodeId: string | null;
  linkRequest: LinkRequest | null;
}

export interface UiActions {
  open(panel: UiPanel): void;
  close(panel: UiPanel): void;
  toggle(panel: UiPanel): void;
  setSearchQuery(query: string): void;
  /** With at least one of `hitCount` hits, the next one, wrapping round. */
  searchNext(hitCount: number): void;
  searchPrev(hitCount: number): void;
  /** Hides the bar and forgets the query. */
  closeSearch(): void;
  openNote(id: string): void;
  closeNote(): void;
  openLinkEditor(request: LinkRequest): void;
  closeLinkEditor(): void;
}

export type UiState = UiData & UiActions;
export type UiStore = StoreApi<UiState>;

/** The state of every start: the outline open, everything else closed. */
export const INITIAL_UI: Readonly<UiData> = {
  outlineOpen: true,
  inspectorOpen: false,
  commandPaletteOpen: false,
  settingsOpen: false,
  shortcutsOpen: false,
  historyOpen: false,
  aiSettingsOpen: false,
  aiPopoverOpen: false,
  searchOpen: false,
  searchQuery: '',
  searchIndex: 0,
  noteNodeId: null,
  linkRequest: null,
};

export function createUiStore(initial: Partial<UiData> = {}): UiStore {
  return createStore<UiState>()((set) => ({
    ...INITIAL_UI,
    ...initial,
    open: (panel) => set({ [PANEL_FLAG[panel]]: true }),
    close: (panel) => set({ [PANEL_FLAG[panel]]: false }),
    toggle: (panel) => set((s) => ({ [PANEL_FLAG[panel]]: !s[PANEL_FLAG[panel]] })),
    setSearchQuery: (searchQuery) => set({ searchQuery }),
    searchNext: (count) => set((s) => ({ searchIndex: nextSearchIndex(s.searchIndex, count) })),
    searchPrev: (count) => set((s) => ({ searchIndex: prevSearchIndex(s.searchIndex, count) })),
    closeSearch: () => set({ searchOpen: false, searchQuery: '', searchIndex: 0 }),
    openNote: (noteNodeId) => set({ noteNodeId }),
    closeNote: () => set({ noteNodeId: null }),
    openLinkEditor: (linkRequest) => set({ linkRequest }),
    closeLinkEditor: () => set({ linkRequest: null }),
  }));
}
