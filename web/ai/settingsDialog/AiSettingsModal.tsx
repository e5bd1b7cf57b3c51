import { useEffect, useState, useSyncExternalStore } from 'react';
import { useI18n } from '../../i18n';
import { ModalDialog, SETTINGS_PARTS } from '../../canvas/dialog/ModalDialog';
import { useDialogEscape } from '../../canvas/dialog/useDialogEscape';
import {
  isAiReady,
  newProviderDefaults,
  removeProvider,
  setActiveProvider,
  upsertProvider,
  type AiProvider,
  type AiSettings,
} from '../settings/aiSettings';
import type { KeyringTrouble } from '../settings/secretVault';
import { ensureAiSecretsLoaded, storedAiSettings, type AiSettingsSource } from '../settings/settingsStorage';
import { IDLE_TEST, testProviderConnection, type TestState } from './connectionTest';
import { kindLabel } from './providerPatches';
import { ProviderForm } from './ProviderForm';
import { ProviderList } from './ProviderList';
import { WelcomePanel } from './WelcomePanel';
import '../aiFields.css';
import './AiSettingsModal.css';

export interface AiSettingsModalProps {
  open: boolean;
  onClose(): void;
  /** Provider records; the stored ones unless given. */
  settings?: AiSettingsSource;
  /** The blocking confirmation; the page's own unless given. */
  confirm?: (message: string) => boolean;
}

/** A test result is shown only while the state it was started from is still the one shown. */
interface ShownTest extends TestState {
  token: object | null;
}

const AI_SETTINGS_PARTS = {
  ...SETTINGS_PARTS,
  heading: 'qv-ai-settings__heading',
  body: 'qv-ai-settings__body',
};

const IDLE: ShownTest = { ...IDLE_TEST, token: null };

function firstOpen(settings: AiSettings): string | null {
  return settings.activeProviderId ?? settings.providers[0]?.id ?? null;
}

/** Where the key is entered: why it is kept for this run only. */
function keyringNotice(trouble: KeyringTrouble, t: ReturnType<typeof useI18n>['t']): string {
  if (trouble.kind === 'missing') return t('aiSettings.keyringMissing');
  if (trouble.kind === 'locked') return t('aiSettings.keyringLocked');
  return t('aiSettings.keyringFailed', { error: trouble.error });
}

export function AiSettingsModal({
  open,
  onClose,
  settings: source = storedAiSettings,
  confirm = (message) => window.confirm(message),
}: AiSettingsModalProps) {
  const { t } = useI18n();
  useSyncExternalStore(source.subscribe, source.version, source.version);
  const [wasOpen, setWasOpen] = useState(false);
  const [record, setRecord] = useState<AiSettings>(() => source.load());
  const [editingId, setEditingId] = useState<string | null>(null);
  const [test, setTest] = useState<ShownTest>(IDLE);
  // A name being emptied stays in the form: a provider without a name is never stored.
  const [draftLabel, setDraftLabel] = useState<{ id: string; label: string } | null>(null);

  if (open !== wasOpen) {
    setWasOpen(open);
    if (open) {
      const loaded = source.load();
      setRecord(loaded);
      setEditingId(firstOpen(loaded));
      setTest(IDLE);
      setDraftLabel(null);
    }
  }

  useEffect(() => {
    if (source === storedAiSettings) void ensureAiSecretsLoaded();
  }, [source]);

  useDialogEscape(open, onClose, 'first');

  if (!open) return null;
  const shown = source.withSecrets(record);
  const editing = shown.providers.find((p) => p.id === editingId);

  const commit = (next: AiSettings) => {
    setRecord(next);
    source.save(next);
  };

  const openProvider = (id: string | null) => {
    setEditingId(id);
    setTest(IDLE);
    setDraftLabel(null);
  };

  const add = () => {
    const provider = newProviderDefaults(shown.providers.map((p) => p.id));
    commit(upsertProvider(shown, provider));
    openProvider(provider.id);
  };

  const remove = (id: string) => {
    if (!confirm(t('aiSettings.deleteConfirm'))) return;
    const next = removeProvider(shown, id);
    commit(next);
    if (id === editingId) openProvider(next.providers[0]?.id ?? null);
  };

  const patch = (change: Partial<AiProvider>) => {
    if (!editing) return;
    setTest(IDLE);
    const { label, ...rest } = change;
    if (label !== undefined) setDraftLabel(label === '' ? { id: editing.id, label } : null);
    const keep = label === undefined || label === '' ? {} : { label };
    if (Object.keys(rest).length === 0 && Object.keys(keep).length === 0) return;
    commit(upsertProvider(shown, { ...editing, ...rest, ...keep }));
  };

  const runTest = () => {
    if (!editing) return;
    const token = {};
    setTest({ kind: 'running', text: '', token });
    void testProviderConnection(shown, editing.id).then((result) =>
      setTest((current) => (current.token === token ? { ...result, token } : current)),
    );
  };

  const formValue =
    editing && draftLabel?.id === editing.id ? { ...editing, label: draftLabel.label } : editing;
  const ready = isAiReady(shown);
  const trouble = source.keyringTrouble?.() ?? null;
  const status = !ready
    ? 'aiSettings.notConfigured'
    : trouble
      ? 'aiSettings.readyThisRun'
      : 'aiSettings.ready';

  return (
    <ModalDialog
      className="qv-settings qv-ai-settings"
      parts={AI_SETTINGS_PARTS}
      title={t('aiSettings.title')}
      subtitle={
        <span className={`qv-ai-settings__status ${ready ? 'is-ready' : 'is-pending'}`}>{t(status)}</span>
      }
      closeLabel={t('common.close')}
      onClose={onClose}
      actions={
        <button type="button" className="qv-btn-primary" onClick={onClose}>
          {t('common.done')}
        </button>
      }
    >
      <ProviderList
        providers={shown.providers}
        activeId={shown.activeProviderId}
        editingId={editingId}
        kindLabel={kindLabel}
        onAdd={add}
        onOpen={openProvider}
        onRemove={remove}
      />
      <div className="qv-ai-settings__form">
        {formValue ? (
          <ProviderForm
            value={formValue}
            onPatch={patch}
            isActive={formValue.id === shown.activeProviderId}
            onSetActive={() => commit(setActiveProvider(shown, formValue.id))}
            onTest={runTest}
            testState={test}
            keyringNotice={trouble && keyringNotice(trouble, t)}
            holdKeyWrites={source.holdSecretWrites}
          />
        ) : (
          <WelcomePanel />
        )}
      </div>
    </ModalDialog>
  );
}
