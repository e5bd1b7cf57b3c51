import {
  useEffect,
  useRef,
  useState,
  useSyncExternalStore,
  type KeyboardEvent as ReactKeyboardEvent,
} from 'react';
import { useI18n } from '../../i18n';
import { nodeOf } from '../../model/tree';
import type { MapDocument } from '../../model/types';
import {
  IDLE_STATUS,
  assistPrompt,
  modeAvailable,
  runAssist,
  type AssistMode,
  type AssistStatus,
} from '../assist/runAssist';
import { activeChatClient } from '../client/clientForProvider';
import type { ChatClient } from '../client/chatTypes';
import type { RewriteStyle } from '../prompts/promptTexts';
import { dispatchAiStagger } from '../prompts/staggerEvent';
import { activeProvider, isAiReady, type AiSettings } from '../settings/aiSettings';
import { ensureAiSecretsLoaded, storedAiSettings, type AiSettingsSource } from '../settings/settingsStorage';
import { AssistStatusLine } from './AssistStatusLine';
import { isImeKey } from '../../canvas/dialog/imeKeys';
import { ModalDialog } from '../../canvas/dialog/ModalDialog';
import { useDialogEscape } from '../../canvas/dialog/useDialogEscape';
import { firstChars } from '../text';
import '../aiFields.css';
import './AiAssistantPopover.css';

/** The store's assistant actions and the active document, read when a reply ends. */
export interface AssistantActions {
  aiAddChildren(parentId: string, texts: readonly string[]): string[];
  aiRenameNode(id: string, text: string): void;
  activeDoc(): MapDocument;
}

export interface AiAssistantPopoverProps {
  open: boolean;
  onClose(): void;
  /** Called after `onClose` by the way to the settings. */
  onOpenAiSettings(): void;
  /** The active document and the selection, as drawn now. */
  doc: MapDocument;
  selectedIds: ReadonlySet<string>;
  actions: AssistantActions;
  /** Provider records; the stored ones unless given. */
  settings?: AiSettingsSource;
  /** The client of a run; the active provider's unless given. */
  clientFor?: (settings: AiSettings) => ChatClient;
}

const ACTIONS: readonly { mode: AssistMode; icon: string }[] = [
  { mode: 'expand', icon: '✦' },
  { mode: 'generate', icon: '⚡' },
  { mode: 'summarize', icon: '📋' },
  { mode: 'rewrite', icon: '✏️' },
];

const STYLES: readonly RewriteStyle[] = ['concise', 'formal', 'casual'];
const STYLE_KEYS = {
  concise: 'ai.styleConcise',
  formal: 'ai.styleFormal',
  casual: 'ai.styleCasual',
} as const;
const ACTION_KEYS = {
  expand: ['ai.expand', 'ai.expandDesc'],
  generate: ['ai.generate', 'ai.generateDesc'],
  summarize: ['ai.summarize', 'ai.summarizeDesc'],
  rewrite: ['ai.rewrite', 'ai.rewriteDesc'],
} as const;

const POPOVER_PARTS = {
  head: 'qv-ai-popover__header',
  heading: 'qv-ai-popover__heading',
  title: 'qv-ai-popover__title',
  close: 'qv-settings__close',
  body: 'qv-ai-popover__body',
  foot: 'qv-ai-popover__footer',
  hint: 'qv-settings__hint',
};

const HINT_LENGTH = 30;
const FOCUS_DELAY_MS = 50;

interface TrackedRun {
  id: number;
  controller: AbortController;
}

export function AiAssistantPopover({
  open,
  onClose,
  onOpenAiSettings,
  doc,
  selectedIds,
  actions,
  settings = storedAiSettings,
  clientFor = activeChatClient,
}: AiAssistantPopoverProps) {
  const { t } = useI18n();
  useSyncExternalStore(settings.subscribe, settings.version, settings.version);
  const [mode, setMode] = useState<AssistMode | null>(null);
  const [instruction, setInstruction] = useState('');
  const [style, setStyle] = useState<RewriteStyle>('concise');
  const [status, setStatus] = useState<AssistStatus>(IDLE_STATUS);
  const [wasOpen, setWasOpen] = useState(open);
  const [lastTarget, setLastTarget] = useState<string | null>(null);
  const tracked = useRef<TrackedRun | null>(null);
  const runCount = useRef(0);
  const fieldRef = useRef<HTMLInputElement>(null);

  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      setMode(null);
      setInstruction('');
      setStatus(IDLE_STATUS);
    }
  }

  // The selection leaves the one topic after every addition of several: the popover keeps its topic
  // while that is still in the document, so it never hangs open unseen.
  const single = selectedIds.size === 1 ? [...selectedIds][0] : null;
  const selected = single !== null && nodeOf(doc, single) ? single : null;
  if (selected !== null && selected !== lastTarget) setLastTarget(selected);
  const targetId = selected ?? (lastTarget !== null && nodeOf(doc, lastTarget) ? lastTarget : null);

  useEffect(() => {
    if (settings === storedAiSettings) void ensureAiSecretsLoaded();
  }, [settings]);

  // Ahead of every other key handler: Escape cancels the newest run and only closes.
  useDialogEscape(
    open,
    () => {
      tracked.current?.controller.abort();
      tracked.current = null;
      onClose();
    },
    'first',
  );

  useEffect(() => {
    if (!open || mode !== 'generate') return undefined;
    const timer = setTimeout(() => fieldRef.current?.focus(), FOCUS_DELAY_MS);
    return () => clearTimeout(timer);
  }, [open, mode]);

  if (!open || targetId === null) return null;
  const node = nodeOf(doc, targetId);
  const text = typeof node?.text === 'string' ? node.text : '';
  const ready = isAiReady(settings.load());
  const running = status.kind === 'running';

  const start = (runMode: AssistMode) => {
    const current = settings.load();
    const prompt = assistPrompt(runMode, doc, targetId, { instruction, style });
    if (!prompt) return;
    const controller = new AbortController();
    runCount.current += 1;
    const run: TrackedRun = { id: runCount.current, controller };
    tracked.current = run;
    void runAssist({
      mode: runMode,
      targetId,
      prompt,
      model: activeProvider(current)?.model ?? '',
      client: clientFor(current),
      signal: controller.signal,
      onStatus: setStatus,
      aiAddChildren: actions.aiAddChildren,
      aiRenameNode: actions.aiRenameNode,
      activeDoc: actions.activeDoc,
      onAdded: (ids) => dispatchAiStagger(ids),
    }).then(() => {
      if (tracked.current === run) tracked.current = null;
    });
  };

  const choose = (chosen: AssistMode) => {
    setMode(chosen);
    if (chosen === 'expand' || chosen === 'summarize') start(chosen);
  };

  const back = () => {
    setMode(null);
    setStatus(IDLE_STATUS);
  };

  const onFieldKeyDown = (event: ReactKeyboardEvent<HTMLInputElement>) => {
    if (event.key !== 'Enter' || isImeKey(event.nativeEvent) || instruction.trim() === '') return;
    event.preventDefault();
    event.stopPropagation();
    event.nativeEvent.stopImmediatePropagation();
    if (!running) start('generate');
  };

  const backLink = (
    <button type="button" className="qv-ai-popover__back" onClick={back}>
      {t('ai.back')}
    </button>
  );

  let body;
  if (!ready) {
    body = (
      <div className="qv-ai-popover__not-ready">
        <p>{t('ai.notConfigured')}</p>
        <button
          type="button"
          className="qv-btn-primary"
          onClick={() => {
            onClose();
            onOpenAiSettings();
          }}
        >
          {t('ai.goToSettings')}
        </button>
      </div>
    );
  } else if (mode === null) {
    body = (
      <div className="qv-ai-popover__actions">
        {ACTIONS.map(({ mode: actionMode, icon }) => (
          <button
            key={actionMode}
            type="button"
            className="qv-ai-popover__action"
            disabled={!modeAvailable(actionMode, doc, targetId)}
            onClick={() => choose(actionMode)}
          >
            <span className="qv-ai-popover__action-icon" aria-hidden="true">
              {icon}
            </span>
            <span className="qv-ai-popover__action-text">
              <span className="qv-ai-popover__action-title">{t(ACTION_KEYS[actionMode][0])}</span>
              <span className="qv-ai-popover__action-desc">{t(ACTION_KEYS[actionMode][1])}</span>
            </span>
          </button>
        ))}
      </div>
    );
  } else if (mode === 'generate') {
    body = (
      <div className="qv-ai-popover__generate">
        {backLink}
        <label className="qv-ai-form__label" htmlFor="qv-ai-instruction">
          {t('ai.promptLabel')}
        </label>
        <input
          id="qv-ai-instruction"
          ref={fieldRef}
          className="qv-ai-form__input qv-text-field"
          value={instruction}
          placeholder={t('ai.promptPlaceholder')}
          disabled={running}
          onChange={(event) => setInstruction(event.target.value)}
          onKeyDown={onFieldKeyDown}
        />
        <button
          type="button"
          className="qv-btn-primary"
          disabled={running || instruction.trim() === ''}
          onClick={() => start('generate')}
        >
          {t(running ? 'ai.generating' : 'ai.generateBtn')}
        </button>
      </div>
    );
  } else if (mode === 'rewrite') {
    body = (
      <div className="qv-ai-popover__rewrite">
        {backLink}
        <span className="qv-ai-form__label">{t('ai.rewriteStyleLabel')}</span>
        <div className="qv-segmented" role="group" aria-label={t('ai.rewriteStyleLabel')}>
          {STYLES.map((s) => (
            <button
              key={s}
              type="button"
              className={s === style ? 'is-active' : undefined}
              aria-pressed={s === style}
              onClick={() => setStyle(s)}
            >
              {t(STYLE_KEYS[s])}
            </button>
          ))}
        </div>
        <div className="qv-ai-popover__preview">{t('ai.originalText', { text })}</div>
        <button type="button" className="qv-btn-primary" disabled={running} onClick={() => start('rewrite')}>
          {t(running ? 'ai.rewriting' : 'ai.rewriteBtn')}
        </button>
      </div>
    );
  }

  return (
    <ModalDialog
      className="qv-ai-popover"
      parts={POPOVER_PARTS}
      title={t('ai.title')}
      subtitle={
        <div className="qv-ai-popover__node-hint" title={text}>
          {t('ai.nodeHint', { text: text === '' ? '(空)' : firstChars(text, HINT_LENGTH) })}
        </div>
      }
      closeLabel={t('common.close')}
      onClose={onClose}
      initialFocus="body"
      afterBody={<AssistStatusLine status={status} />}
      footHint={t('ai.footerHint')}
      actions={
        status.kind === 'done' && (
          <button type="button" className="qv-btn-ghost" onClick={onClose}>
            {t('common.done')}
          </button>
        )
      }
    >
      {body}
    </ModalDialog>
  );
}
