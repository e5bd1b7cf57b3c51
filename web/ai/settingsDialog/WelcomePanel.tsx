import { useI18n } from '../../i18n';

// Example addresses; the labels read the same in both languages.
const EXAMPLES: readonly [string, string][] = [
  ['OpenAI 官方：', 'https://api.openai.com'],
  ['DeepSeek：', 'https://api.deepseek.com'],
  ['Moonshot：', 'https://api.moonshot.cn'],
  ['本地 Ollama：', 'http://localhost:11434'],
];

export function WelcomePanel() {
  const { t } = useI18n();
  return (
    <div className="qv-ai-settings__form-empty">
      <h3 className="qv-ai-settings__welcome-title">{t('aiSettings.welcomeTitle')}</h3>
      <p>{t('aiSettings.welcomeText')}</p>
      <ul className="qv-ai-settings__examples">
        {EXAMPLES.map(([label, address]) => (
          <li key={label}>
            {label}
            <code>{address}</code>
          </li>
        ))}
      </ul>
    </div>
  );
}
