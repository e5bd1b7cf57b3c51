import type { DocActions } from '../../model';
import type { AppKeyCommands } from './runAppKeyAction';

/** The panels and dialogs the keys open and close; each Part's view follows the flag it owns. */
export type KeyPanel = 'commandPalette' | 'search' | 'shortcuts' | 'history' | 'aiSettings';

export interface AppKeyDeps {
  /** The store's actions, read when a key acts. */
  store: () => Pick<
    DocActions,
    'selectAll' | 'undo' | 'redo' | 'select' | 'addChild' | 'addParent' | 'addSibling' | 'startEdit'
  >;
  flows: {
    newDocumentTab: () => unknown;
    closeActiveTab: () => unknown;
    saveDocument: () => unknown;
    openDocumentFromDisk: () => unknown;
  };
  togglePanel: (panel: KeyPanel) => void;
  closeCommandPalette: () => void;
  openAiPopover: () => void;
  openNote: (id: string) => void;
  fitAll: () => void;
  zoomAt: (x: number, y: number, factor: number) => void;
  centerOnNode: (id: string) => void;
  /** Brings a topic just added into view once it has a place. */
  reveal: (id: string) => void;
  deleteWithAnimation: () => void;
  toggleCollapseAnimated: (id: string) => void;
}

/** Maps each action of the key table onto the store, the document flows and the application root. */
export function createAppKeyCommands(deps: AppKeyDeps): AppKeyCommands {
  const revealIf = (id: string | null) => {
    if (id) deps.reveal(id);
  };
  return {
    toggleCommandPalette: () => deps.togglePanel('commandPalette'),
    toggleSearch: () => deps.togglePanel('search'),
    toggleShortcuts: () => deps.togglePanel('shortcuts'),
    toggleHistory: () => deps.togglePanel('history'),
    toggleAiSettings: () => deps.togglePanel('aiSettings'),
    openAiPopover: () => deps.openAiPopover(),
    newDocumentTab: () => void deps.flows.newDocumentTab(),
    closeActiveTab: () => void deps.flows.closeActiveTab(),
    selectAll: () => deps.store().selectAll(),
    undo: () => deps.store().undo(),
    redo: () => deps.store().redo(),
    saveDocument: () => void deps.flows.saveDocument(),
    openDocumentFromDisk: () => void deps.flows.openDocumentFromDisk(),
    fitAll: () => deps.fitAll(),
    zoomAt: ({ x, y, factor }) => deps.zoomAt(x, y, factor),
    closeCommandPalette: () => deps.closeCommandPalette(),
    clearSelection: () => deps.store().select(null),
    addChild: ({ id }) => revealIf(deps.store().addChild(id)),
    addParent: ({ id }) => revealIf(deps.store().addParent(id)),
    addSibling: ({ id }) => revealIf(deps.store().addSibling(id)),
    startEdit: ({ id }) => deps.store().startEdit(id),
    deleteWithAnimation: () => deps.deleteWithAnimation(),
    toggleCollapseAnimated: ({ id }) => deps.toggleCollapseAnimated(id),
    openNote: ({ id }) => deps.openNote(id),
    centerOnNode: ({ id }) => deps.centerOnNode(id),
    select: ({ id, additive }) => deps.store().select(id, additive),
  };
}
