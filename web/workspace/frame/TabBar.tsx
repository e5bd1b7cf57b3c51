import { useDocStore } from '../../model';
import { TabStrip } from './TabStrip';

export interface TabBarProps {
  onNew(): void;
  /** Closes a tab with the tab prompt. */
  onCloseTab(id: string): void;
}

export function TabBar({ onNew, onCloseTab }: TabBarProps) {
  const tabs = useDocStore((s) => s.tabs);
  const activeDocId = useDocStore((s) => s.activeDocId);
  const switchTab = useDocStore((s) => s.switchTab);
  const renameTab = useDocStore((s) => s.renameTab);
  return (
    <TabStrip
      tabs={tabs}
      activeDocId={activeDocId}
      onSwitch={switchTab}
      onClose={onCloseTab}
      onRename={renameTab}
      onNew={onNew}
    />
  );
}
