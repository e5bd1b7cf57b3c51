import { useStore } from 'zustand';
import { useEditor } from '../../canvas/editor/EditorContext';
import { storeAllTyped } from '../../canvas/editor/typedInput';
import { TabStrip } from './TabStrip';

// A tab is switched on the press, before the engine moves the focus: what is typed is stored first, in
// the map it was typed into.
function afterStoringTyped(act: (id: string) => void): (id: string) => void {
  return (id) => {
    storeAllTyped(document);
    act(id);
  };
}

export function TabBar() {
  const { store, flows } = useEditor();
  const tabs = useStore(store, (s) => s.tabs);
  const activeDocId = useStore(store, (s) => s.activeDocId);
  const { switchTab, renameTab } = store.getState();
  return (
    <TabStrip
      tabs={tabs}
      activeDocId={activeDocId}
      onSwitch={afterStoringTyped(switchTab)}
      onClose={afterStoringTyped(flows.closeTab)}
      onRename={renameTab}
      onNew={flows.newDocumentTab}
    />
  );
}
