import './TopBar.css';
import { useMemo, type ReactNode } from 'react';
import { useStore } from 'zustand';
import { commandById, runCommand, shortcutText } from '../../canvas/editor/command';
import { useEditor, useUi } from '../../canvas/editor/EditorContext';
import { useI18n } from '../../i18n';
import { STRESS_SIZES } from './frameText';
import {
  ChevronDownIcon,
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
  recent?: RecentListSource;
}

/** The bar's buttons run the registry's commands; the sample menu and the Open menu call the flows. */
export function TopBar({ recent }: TopBarProps) {
  const { t } = useI18n();
  const editor = useEditor();
  const { flows } = editor;
  const title = useStore(editor.store, (s) => s.doc.title);
  const nodes = useStore(editor.store, (s) => s.doc.nodes);
  // Count only when the topics change.
  const nodeCount = useMemo(() => Object.keys(nodes).length, [nodes]);
  const undoEmpty = useStore(editor.store, (s) => s.history.undo.length === 0);
  const redoEmpty = useStore(editor.store, (s) => s.history.redo.length === 0);
  const outlineOpen = useUi((s) => s.outlineOpen);
  const inspectorOpen = useUi((s) => s.inspectorOpen);
  const run = (id: string) => () => runCommand(editor, id);

  return (
    <header className="qv-topbar">
      <div className="qv-topbar__left">
        <button
          type="button"
          className={outlineOpen ? 'is-active' : undefined}
          title={t('topbar.outline')}
          aria-label={t('topbar.outline')}
          aria-pressed={outlineOpen}
          onClick={run('outline')}
        >
          <OutlineIcon />
        </button>
        <span className="qv-topbar__title">{title}</span>
        <span className="qv-topbar__sub">{t('common.nodes', { n: nodeCount })}</span>
      </div>

      <div className="qv-topbar__center">
        <button type="button" title={t('topbar.new.tooltip')} onClick={run('new')}>
          {t('topbar.new')}
        </button>
        <OpenMenu
          onOpenFromDisk={run('open')}
          onOpenRecent={flows.openRecentDocument}
          onImport={(format) => void flows.importDocument(format)}
          recent={recent}
        />
        <button type="button" title={t('topbar.save.tooltip')} onClick={run('save')}>
          {t('topbar.save')}
        </button>
        <span className="qv-topbar__divider" />
        <button
          type="button"
          title={t('topbar.undo.tooltip')}
          aria-label={t('topbar.undo.tooltip')}
          disabled={undoEmpty}
          onClick={run('undo')}
        >
          <UndoIcon />
        </button>
        <button
          type="button"
          title={t('topbar.redo.tooltip')}
          aria-label={t('topbar.redo.tooltip')}
          disabled={redoEmpty}
          onClick={run('redo')}
        >
          <RedoIcon />
        </button>
        <span className="qv-topbar__divider" />
        <button type="button" title={t('topbar.cmdPalette.tooltip')} onClick={run('command-palette')}>
          {shortcutText(commandById(editor.commands, 'command-palette'))}
        </button>
        <button type="button" title={t('topbar.fit.tooltip')} onClick={run('fit')}>
          {t('topbar.fit')}
        </button>
      </div>

      <div className="qv-topbar__right">
        <details className="qv-topbar__menu">
          <summary>
            {t('topbar.sample')}
            <ChevronDownIcon />
          </summary>
          <div className="qv-topbar__menu-list">
            <button type="button" onClick={() => flows.loadSample()}>
              {t('topbar.sampleDefault')}
            </button>
            {STRESS_SIZES.map((n) => (
              <button key={n} type="button" onClick={() => flows.loadStress(n)}>
                {t('topbar.stress', { n })}
              </button>
            ))}
          </div>
        </details>
        <IconButton label={t('topbar.theme.tooltip')} onClick={run('theme')} icon={<SunIcon />} />
        <IconButton label={t('topbar.history.tooltip')} onClick={run('history')} icon={<HistoryIcon />} />
        <IconButton label={t('topbar.aiSettings.tooltip')} onClick={run('ai-settings')} icon={<StarIcon />} />
        <IconButton label={t('topbar.settings.tooltip')} onClick={run('settings')} icon={<SettingsIcon />} />
        <IconButton
          label={t('topbar.inspector.tooltip')}
          onClick={run('inspector')}
          icon={<InspectorIcon />}
          active={inspectorOpen}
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
