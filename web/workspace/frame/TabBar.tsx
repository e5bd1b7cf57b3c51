import { useStore } from 'zustand';
import { useEditor } from '../../canvas/editor/EditorContext';
import { TabStrip } from './TabStrip';

export function TabBar() {
  const { store, flows } = useEditor();
  const tabs = useStore(store, (s) => s.tabs);
  const activeDocId = useStore(store, (s) => s.activeDocId);
  const { switchTab, renameTab } = store.getState();
  return (
    <TabStrip
      tabs={tabs}
      activeDocId={activeDocId}
      onSwitch={switchTab}
      onClose={flows.closeTab}
      onRename={renameTab}
      onNew={flows.newDocumentTab}
    />
  );
}
