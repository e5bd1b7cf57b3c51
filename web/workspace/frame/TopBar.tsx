import { useMemo, type ReactNode } from 'react';
import { useI18n } from '../../i18n';
import { useDocStore } from '../../model';
import type { ImportFormat } from '../flows/flowDependencies';
import { STRESS_SIZES } from './frameText';
import {
  HistoryIcon,
  InspectorIcon,
  OutlineIcon,
  RedoIcon,
  SettingsIcon,
  StarIcon,
  SunIcon,
  UndoIcon,
} from './icons';
import { OpenMenu } from './OpenMenu';
import type { RecentListSource } from './recentListSource';

export interface TopBarProps {
  onNew(): void;
  onOpenFromDisk(): void;
  onOpenRecent(id: string): void;
  onImport(format: ImportFormat): void;
  onSave(): void;
  onFit(): void;
  onToggleTheme(): void;
  onToggleOutline(): void;
  onToggleInspector(): void;
  onCmdPalette(): void;
  onOpenSettings(): void;
  onOpenHistory(): void;
  onOpenAiSettings(): void;
  /** The sample menu's entries replace the active tab's document; the caller asks first on a dirty tab. */
  onLoadSample(): void;
  onLoadStress(count: number): void;
  outlineOpen: boolean;
  inspectorOpen: boolean;
  recent?: RecentListSource;
}

export function TopBar(props: TopBarProps) {
  const { t } = useI18n();
  const title = useDocStore((s) => s.doc.title);
  const nodes = useDocStore((s) => s.doc.nodes);
  // The bar redraws with every view change; count only when the topics change.
  const nodeCount = useMemo(() => Object.keys(nodes).length, [nodes]);
  const undoEmpty = useDocStore((s) => s.history.undo.length === 0);
  const redoEmpty = useDocStore((s) => s.history.redo.length === 0);
  const undo = useDocStore((s) => s.undo);
  const redo = useDocStore((s) => s.redo);

  return (
    <header className="qv-topbar">
      <div className="qv-topbar__left">
        <button
          type="button"
          className={props.outlineOpen ? 'is-active' : undefined}
          title={t('topbar.outline')}
          aria-label={t('topbar.outline')}
          aria-pressed={props.outlineOpen}
          onClick={props.onToggleOutline}
        >
          <OutlineIcon />
        </button>
        <span className="qv-topbar__title">{title}</span>
        <span className="qv-topbar__sub">{t('common.nodes', { n: nodeCount })}</span>
      </div>

      <div className="qv-topbar__center">
        <button type="button" title={t('topbar.new.tooltip')} onClick={props.onNew}>
          {t('topbar.new')}
        </button>
        <OpenMenu
          onOpenFromDisk={props.onOpenFromDisk}
          onOpenRecent={props.onOpenRecent}
          onImport={props.onImport}
          recent={props.recent}
        />
        <button type="button" title={t('topbar.save.tooltip')} onClick={props.onSave}>
          {t('topbar.save')}
        </button>
        <span className="qv-topbar__divider" />
        <button
          type="button"
          title={t('topbar.undo.tooltip')}
          aria-label={t('topbar.undo.tooltip')}
          disabled={undoEmpty}
          onClick={undo}
        >
          <UndoIcon />
        </button>
        <button
          type="button"
          title={t('topbar.redo.tooltip')}
          aria-label={t('topbar.redo.tooltip')}
          disabled={redoEmpty}
          onClick={redo}
        >
          <RedoIcon />
        </button>
        <span className="qv-topbar__divider" />
        <button type="button" title={t('topbar.cmdPalette.tooltip')} onClick={props.onCmdPalette}>
          ⌘K
        </button>
        <button type="button" title={t('topbar.fit.tooltip')} onClick={props.onFit}>
          {t('topbar.fit')}
        </button>
      </div>

      <div className="qv-topbar__right">
        <details className="qv-topbar__menu">
          <summary>{t('topbar.sample')}</summary>
          <div className="qv-topbar__menu-list">
            <button type="button" onClick={props.onLoadSample}>
              {t('topbar.sampleDefault')}
            </button>
            {STRESS_SIZES.map((n) => (
              <button key={n} type="button" onClick={() => props.onLoadStress(n)}>
                {t('topbar.stress', { n })}
              </button>
            ))}
          </div>
        </details>
        <IconButton label={t('topbar.theme.tooltip')} onClick={props.onToggleTheme} icon={<SunIcon />} />
        <IconButton
          label={t('topbar.history.tooltip')}
          onClick={props.onOpenHistory}
          icon={<HistoryIcon />}
        />
        <IconButton
          label={t('topbar.aiSettings.tooltip')}
          onClick={props.onOpenAiSettings}
          icon={<StarIcon />}
        />
        <IconButton
          label={t('topbar.settings.tooltip')}
          onClick={props.onOpenSettings}
          icon={<SettingsIcon />}
        />
        <IconButton
          label={t('topbar.inspector.tooltip')}
          onClick={props.onToggleInspector}
          icon={<InspectorIcon />}
          active={props.inspectorOpen}
        />
      </div>
    </header>
  );
}

function IconButton({
  label,
  onClick,
  icon,
  active,
}: {
  label: string;
  onClick(): void;
  icon: ReactNode;
  active?: boolean;
}) {
  return (
    <button
      type="button"
      className={active ? 'is-active' : undefined}
      title={label}
      aria-label={label}
      aria-pressed={active}
      onClick={onClick}
    >
      {icon}
    </button>
  );
}
