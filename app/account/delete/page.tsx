import { AccountDeletionPage } from "@/web/sharing";

export default function Page() {
  return <AccountDeletionPage />;
}
