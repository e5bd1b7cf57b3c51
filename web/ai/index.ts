// The AI assistant: provider records, the chat client, prompts and reply parsing, and its two views.
export {
  AI_PROVIDER_KINDS,
  DEFAULT_AI_SETTINGS,
  sanitizeProvider,
  sanitizeAiSettings,
  upsertProvider,
  removeProvider,
  setActiveProvider,
  newProviderDefaults,
  defaultModelForEndpoint,
  isAiReady,
  type AiProvider,
  type AiProviderKind,
  type AiSettings,
} from './settings/aiSettings';
export {
  AI_SETTINGS_KEY,
  loadAiSettings,
  saveAiSettings,
  ensureAiSecretsLoaded,
  storedAiSettings,
  type AiSettingsSource,
} from './settings/settingsStorage';
export { AiError, type AiErrorCode } from './client/aiError';
export type {
  ChatChunk,
  ChatClient,
  ChatMessage,
  ChatRequest,
  ChatResponse,
  ChatUsage,
} from './client/chatTypes';
export { createOpenAiCompatibleClient, type CompatibleClientOptions } from './client/compatibleClient';
export { createMockClient, type MockClientOptions } from './client/mockClient';
export { activeChatClient, clientForProvider, clientForProviderId } from './client/clientForProvider';
export { ancestorTexts, siblingTexts, childTexts, subtreeOutline } from './prompts/topicContext';
export {
  buildExpandPrompt,
  buildGeneratePrompt,
  buildSummarizePrompt,
  buildRewritePrompt,
  type PromptPair,
} from './prompts/buildPrompts';
export { MIND_MAP_SYSTEM_PROMPT, type RewriteStyle } from './prompts/promptTexts';
export { parseNodeList, cleanReplyText } from './prompts/parseReply';
export { AI_STAGGER_EVENT, dispatchAiStagger, type AiStaggerDetail } from './prompts/staggerEvent';
export {
  AiAssistantPopover,
  type AiAssistantPopoverProps,
  type AssistantActions,
} from './popover/AiAssistantPopover';
export { AiSettingsModal, type AiSettingsModalProps } from './settingsDialog/AiSettingsModal';
export { AiPopoverContainer } from './popover/AiPopoverContainer';
export { AiSettingsContainer } from './settingsDialog/AiSettingsContainer';
export { ProviderForm, type ProviderFormProps } from './settingsDialog/ProviderForm';
export { FormRow, type FormRowProps } from './settingsDialog/FormRow';
export { providerKindOptions } from './settingsDialog/providerPatches';
export type { TestState } from './settingsDialog/connectionTest';
